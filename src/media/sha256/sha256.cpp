/*
 * Finds libcrypto's functions by name on first use and keeps the pointers in function-local
 * statics, whose initialisation C++ guards against concurrent first calls. The stream works
 * through one table of these pointers, while the one-shot hash goes through the SHA256 defined at
 * the end, which forwards to the library's. A failed load, lookup or stream digest call goes to
 * veltra::fatal instead of being returned to the caller.
 */
#include "src/media/sha256/sha256.h"

#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <utility>

#include "veltra/fatal.h"

namespace tavik::sha256 {

namespace {

// The handle is never closed, so the pointers found stay valid. Searching through this handle, not
// the global scope, makes the name "SHA256" yield the library's function rather than the one
// defined below, which would otherwise call itself.
void* crypto_symbol(const char* name) {
  static void* const library = [] {
    void* handle = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) veltra::fatal(std::string("cannot load libcrypto: ") + dlerror());
    return handle;
  }();
  void* found = dlsym(library, name);
  if (found == nullptr) veltra::fatal(std::string("libcrypto has no ") + name);
  return found;
}

// `F` is a function type taken with decltype from the OpenSSL header; decltype does not evaluate
// its operand, so naming the function there adds no link-time need for it.
template <typename F>
F* crypto_function(const char* name) {
  return reinterpret_cast<F*>(crypto_symbol(name));
}

// The digest functions the stream uses, looked up once.
struct Digests {
  decltype(&::EVP_MD_CTX_new) context_new = crypto_function<decltype(::EVP_MD_CTX_new)>("EVP_MD_CTX_new");
  decltype(&::EVP_MD_CTX_free) context_free = crypto_function<decltype(::EVP_MD_CTX_free)>("EVP_MD_CTX_free");
  // Called at once: this entry holds the algorithm descriptor, not a function pointer.
  const EVP_MD* sha256 = crypto_function<decltype(::EVP_sha256)>("EVP_sha256")();
  decltype(&::EVP_DigestInit_ex) init = crypto_function<decltype(::EVP_DigestInit_ex)>("EVP_DigestInit_ex");
  decltype(&::EVP_DigestUpdate) update = crypto_function<decltype(::EVP_DigestUpdate)>("EVP_DigestUpdate");
  decltype(&::EVP_DigestFinal_ex) final =
      crypto_function<decltype(::EVP_DigestFinal_ex)>("EVP_DigestFinal_ex");
};

const Digests& digests() {
  static const Digests loaded;
  return loaded;
}

EVP_MD_CTX* context_of(void* context) { return static_cast<EVP_MD_CTX*>(context); }

}  // namespace

std::string to_hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * size);
  for (std::size_t i = 0; i < size; ++i) {
    // High half first: 0xba gives "b", then "a".
    hex += kHex[bytes[i] >> 4];
    hex += kHex[bytes[i] & 0x0f];
  }
  return hex;
}

Sha256Stream::Sha256Stream() : context_(digests().context_new()) {
  if (context_ == nullptr || digests().init(context_of(context_), digests().sha256, nullptr) != 1)
    veltra::fatal("cannot start a SHA-256");
}

Sha256Stream::~Sha256Stream() {
  // The context is null once the stream has been moved from.
  if (context_ != nullptr) digests().context_free(context_of(context_));
}

// The source keeps no context: it may be destroyed or assigned to, but not fed or finished.
Sha256Stream::Sha256Stream(Sha256Stream&& other) noexcept
    : context_(std::exchange(other.context_, nullptr)), size_(std::exchange(other.size_, 0)) {}

Sha256Stream& Sha256Stream::operator=(Sha256Stream&& other) noexcept {
  if (this != &other) {
    // After the swap `other` owns this stream's former context, which its destructor frees; it is
    // not left empty.
    std::swap(context_, other.context_);
    std::swap(size_, other.size_);
  }
  return *this;
}

void Sha256Stream::update(std::string_view bytes) {
  // An empty view may carry a null pointer, and it would not change the digest.
  if (bytes.empty()) return;
  if (digests().update(context_of(context_), bytes.data(), bytes.size()) != 1)
    veltra::fatal("SHA-256 update failed");
  size_ += bytes.size();
}

std::string Sha256Stream::finish_hex() {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  unsigned int length = 0;
  // The context is started again within the same check, so it is ready for the next message before
  // the digest is handed out.
  if (digests().final(context_of(context_), digest, &length) != 1 || length != sizeof digest ||
      digests().init(context_of(context_), digests().sha256, nullptr) != 1) {
    veltra::fatal("SHA-256 finish failed");
  }
  size_ = 0;
  return to_hex(digest, sizeof digest);
}

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return to_hex(digest, sizeof digest);
}

}  // namespace tavik::sha256

extern "C" unsigned char* SHA256(const unsigned char* data, size_t size, unsigned char* digest) {
  // Looked up on the first call only; the library is loaded then if no stream has done so.
  static auto* const real = tavik::sha256::crypto_function<decltype(::SHA256)>("SHA256");
  return real(data, size, digest);
}
