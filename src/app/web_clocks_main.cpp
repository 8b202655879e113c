// The lean program behind `tikupage --web-clocks`: the headless web page clock writer, linked
// without the window system and transfer libraries, so that it stays small while it runs all
// day. Uploads (--ftp) are left to tikupage itself.
#include "core/webclocks/web_clocks_runner.h"

int main(int argc, char* argv[]) {
    return tiku::RunWebClocks(argc, argv, {});
}
