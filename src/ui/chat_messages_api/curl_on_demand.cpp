// libcurl, loaded at the first request instead of at every start: with the
// libraries it needs (TLS, LDAP, SSH, RTMP, SASL) it is the largest part of
// what the dynamic loader maps and binds before main, and a start that shows
// the sign-in screen sends no request. These definitions stand for the
// functions the HTTP client calls; each finds its library function once.

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <string>

#include "veltra/fatal.h"

namespace {

void* curl_library() {
  static void* const handle = [] {
    void* loaded = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr) veltra::fatal(std::string("cannot load libcurl: ") + dlerror());
    return loaded;
  }();
  return handle;
}

template <typename F>
F* curl_function(const char* name) {
  void* found = dlsym(curl_library(), name);
  if (found == nullptr) veltra::fatal(std::string("libcurl has no ") + name);
  return reinterpret_cast<F*>(found);
}

// Each function's library address, looked up on its first call.
#define TAVIK_CURL_FUNCTION(name) static auto* const real = curl_function<decltype(::name)>(#name)

// Calls a setopt function with the one argument after `option`, read as the
// type the option's number says (an easy handle's options and a multi
// handle's are numbered alike).
template <typename Code, typename Handle, typename Option>
Code with_typed_argument(Code (*real)(Handle*, Option, ...), Handle* handle, Option option,
                         va_list arguments) {
  const long number = static_cast<long>(option);
  if (number < CURLOPTTYPE_OBJECTPOINT) return real(handle, option, va_arg(arguments, long));
  if (number < CURLOPTTYPE_FUNCTIONPOINT) return real(handle, option, va_arg(arguments, void*));
  if (number < CURLOPTTYPE_OFF_T) return real(handle, option, va_arg(arguments, void (*)()));
  if (number < CURLOPTTYPE_BLOB) return real(handle, option, va_arg(arguments, curl_off_t));
  return real(handle, option, va_arg(arguments, void*));
}

}  // namespace

// The signatures are libcurl's own, whose last named parameter before the
// arguments is an enumeration (as libcurl's own definitions have it).
#pragma clang diagnostic ignored "-Wvarargs"

extern "C" {

CURLcode curl_global_init(long flags) {
  TAVIK_CURL_FUNCTION(curl_global_init);
  return real(flags);
}

CURL* curl_easy_init() {
  TAVIK_CURL_FUNCTION(curl_easy_init);
  return real();
}

void curl_easy_cleanup(CURL* curl) {
  TAVIK_CURL_FUNCTION(curl_easy_cleanup);
  real(curl);
}

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  TAVIK_CURL_FUNCTION(curl_easy_setopt);
  va_list arguments;
  va_start(arguments, option);
  const CURLcode code = with_typed_argument(real, curl, option, arguments);
  va_end(arguments);
  return code;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  TAVIK_CURL_FUNCTION(curl_easy_getinfo);
  // Every kind of information is written through a pointer.
  va_list arguments;
  va_start(arguments, info);
  CURLcode code = real(curl, info, va_arg(arguments, void*));
  va_end(arguments);
  return code;
}

const char* curl_easy_strerror(CURLcode code) {
  TAVIK_CURL_FUNCTION(curl_easy_strerror);
  return real(code);
}

CURLM* curl_multi_init() {
  TAVIK_CURL_FUNCTION(curl_multi_init);
  return real();
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  TAVIK_CURL_FUNCTION(curl_multi_cleanup);
  return real(multi);
}

CURLMcode curl_multi_setopt(CURLM* multi, CURLMoption option, ...) {
  TAVIK_CURL_FUNCTION(curl_multi_setopt);
  va_list arguments;
  va_start(arguments, option);
  const CURLMcode code = with_typed_argument(real, multi, option, arguments);
  va_end(arguments);
  return code;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
  TAVIK_CURL_FUNCTION(curl_multi_add_handle);
  return real(multi, curl);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
  TAVIK_CURL_FUNCTION(curl_multi_remove_handle);
  return real(multi, curl);
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  TAVIK_CURL_FUNCTION(curl_multi_perform);
  return real(multi, running);
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra_fds[], unsigned int extra_nfds,
                          int timeout_ms, int* numfds) {
  TAVIK_CURL_FUNCTION(curl_multi_poll);
  return real(multi, extra_fds, extra_nfds, timeout_ms, numfds);
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
  TAVIK_CURL_FUNCTION(curl_multi_wakeup);
  return real(multi);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  TAVIK_CURL_FUNCTION(curl_multi_info_read);
  return real(multi, left);
}

const char* curl_multi_strerror(CURLMcode code) {
  TAVIK_CURL_FUNCTION(curl_multi_strerror);
  return real(code);
}

CURLSH* curl_share_init() {
  TAVIK_CURL_FUNCTION(curl_share_init);
  return real();
}

CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...) {
  TAVIK_CURL_FUNCTION(curl_share_setopt);
  // What to share takes a long; the lock functions a function pointer;
  // their user data a pointer.
  va_list arguments;
  va_start(arguments, option);
  CURLSHcode code;
  if (option == CURLSHOPT_SHARE || option == CURLSHOPT_UNSHARE) {
    code = real(share, option, va_arg(arguments, long));
  } else if (option == CURLSHOPT_LOCKFUNC || option == CURLSHOPT_UNLOCKFUNC) {
    code = real(share, option, va_arg(arguments, void (*)()));
  } else {
    code = real(share, option, va_arg(arguments, void*));
  }
  va_end(arguments);
  return code;
}

CURLSHcode curl_share_cleanup(CURLSH* share) {
  TAVIK_CURL_FUNCTION(curl_share_cleanup);
  return real(share);
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
  TAVIK_CURL_FUNCTION(curl_slist_append);
  return real(list, text);
}

void curl_slist_free_all(struct curl_slist* list) {
  TAVIK_CURL_FUNCTION(curl_slist_free_all);
  real(list);
}

}  // extern "C"
