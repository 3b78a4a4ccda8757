// libcrypto, loaded at the first PIN hash instead of at every start: the PIN
// hash is all this program takes from it, and the loader would otherwise map
// and bind the whole library before main.

#include <dlfcn.h>
#include <openssl/sha.h>

#include <string>

#include "veltra/fatal.h"

extern "C" unsigned char* SHA256(const unsigned char* data, size_t size, unsigned char* digest) {
  static auto* const real = [] {
    void* library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) veltra::fatal(std::string("cannot load libcrypto: ") + dlerror());
    void* found = dlsym(library, "SHA256");
    if (found == nullptr) veltra::fatal("libcrypto has no SHA256");
    return reinterpret_cast<decltype(&::SHA256)>(found);
  }();
  return real(data, size, digest);
}
