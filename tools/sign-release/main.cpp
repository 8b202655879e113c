// tikupage-sign: makes the release key pair and signs release files.
//   tikupage-sign keygen SECRETFILE PUBLICFILE   new Ed25519 key pair (raw bytes); prints the
//                                                public key as a C++ initialiser
//   tikupage-sign sign SECRETFILE FILE           writes FILE.sig (64-byte detached signature)
//   tikupage-sign verify PUBLICFILE FILE         checks FILE against FILE.sig
// Keep SECRETFILE outside the repository.
#include <sodium.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Reads the whole file into `out`; an empty file yields an empty vector and true, so callers check
// sizes themselves.
bool readFile(const std::string& path, std::vector<unsigned char>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// With `secret`, umask(077) clears the group and other permission bits on files the process
// creates from here on.
bool writeFile(const std::string& path, const unsigned char* data, size_t size, bool secret) {
    if (secret) umask(077);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    out.close();
    // Checking the stream after close catches failures from both the write and the final flush.
    return bool(out);
}

// Exit code 2 marks bad arguments, apart from the 1 that failed operations return.
int usage() {
    std::fprintf(stderr, "usage: tikupage-sign keygen SECRETFILE PUBLICFILE\n"
                         "       tikupage-sign sign SECRETFILE FILE\n"
                         "       tikupage-sign verify PUBLICFILE FILE\n");
    return 2;
}

int keygen(const std::string& secretPath, const std::string& publicPath) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    // The && stops at the first failure, so the public key file is not written when the secret key
    // file fails.
    const bool ok =
        writeFile(secretPath, sk, sizeof sk, true) && writeFile(publicPath, pk, sizeof pk, false);
    // The secret key is wiped from the stack whether or not the writes succeeded.
    sodium_memzero(sk, sizeof sk);
    if (!ok) {
        std::fprintf(stderr, "could not write the key files\n");
        return 1;
    }
    // Prints each public key byte as two-digit lowercase hex inside braces, separated by commas.
    std::printf("{");
    for (size_t i = 0; i < sizeof pk; ++i)
        std::printf("%s0x%02x", i ? ", " : "", pk[i]);
    std::printf("}\n");
    return 0;
}

int sign(const std::string& secretPath, const std::string& file) {
    std::vector<unsigned char> sk, data;
    // A file of any other length than a libsodium secret key is rejected before signing.
    if (!readFile(secretPath, &sk) || sk.size() != crypto_sign_SECRETKEYBYTES) {
        std::fprintf(stderr, "%s is no secret key\n", secretPath.c_str());
        return 1;
    }
    if (!readFile(file, &data)) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, data.data(), data.size(), sk.data());
    // The key copy is wiped before the signature is written, so no later return path leaves it in
    // memory.
    sodium_memzero(sk.data(), sk.size());
    if (!writeFile(file + ".sig", sig, sizeof sig, false)) {
        std::fprintf(stderr, "cannot write %s.sig\n", file.c_str());
        return 1;
    }
    return 0;
}

int verify(const std::string& publicPath, const std::string& file) {
    std::vector<unsigned char> pk, data, sig;
    // Every read failure and wrong size gets the same message and exit code 1.
    if (!readFile(publicPath, &pk) || pk.size() != crypto_sign_PUBLICKEYBYTES ||
        !readFile(file, &data) || !readFile(file + ".sig", &sig) ||
        sig.size() != crypto_sign_BYTES) {
        std::fprintf(stderr, "missing or malformed key, file or signature\n");
        return 1;
    }
    // libsodium returns 0 only when the signature matches both the data and the public key.
    if (crypto_sign_verify_detached(sig.data(), data.data(), data.size(), pk.data()) != 0) {
        std::fprintf(stderr, "BAD signature\n");
        return 1;
    }
    std::printf("good signature\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // libsodium must be set up before any other call to it; only a negative result means failure.
    if (sodium_init() < 0) {
        std::fprintf(stderr, "libsodium could not start\n");
        return 1;
    }
    // Every command takes exactly two paths, so any other argument count or an unknown command
    // prints the usage.
    if (argc != 4) return usage();
    const std::string cmd = argv[1];
    if (cmd == "keygen") return keygen(argv[2], argv[3]);
    if (cmd == "sign") return sign(argv[2], argv[3]);
    if (cmd == "verify") return verify(argv[2], argv[3]);
    return usage();
}
