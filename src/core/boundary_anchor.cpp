// Gives the core's boundary check (the core linked alone with --no-undefined) a source of its
// own; the library's content is the whole core.
namespace tiku::boundary {
int anchor() {
    return 0;
}
} // namespace tiku::boundary
