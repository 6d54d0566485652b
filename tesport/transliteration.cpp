#include "tesport/transliteration.h"

#include <dlfcn.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utrans.h>
#include <unicode/uvernum.h>

#include <algorithm>
#include <map>
#include <memory>
#include <type_traits>

namespace tessel::tesport::transliteration {
namespace {

// ICU is loaded when a text first needs it, not when tesport starts: most
// imports hold only letters of code page 437 and never call it, and its
// libraries (with the shared C++ runtime they bring) cost a start some
// milliseconds of loading and relocation and some 3 MB of memory. The
// libraries are the ones these headers belong to (the package depends on
// them by name); ICU's C functions carry the version in their names, as
// its headers spell them.
#define TESSEL_ICU_NAME_(name) #name
#define TESSEL_ICU_NAME(name) TESSEL_ICU_NAME_(name)

struct Icu {
  decltype(&unorm2_getNFCInstance) getNfc = nullptr;
  decltype(&unorm2_getNFDInstance) getNfd = nullptr;
  decltype(&unorm2_normalize) normalize = nullptr;
  decltype(&u_strFromUTF8WithSub) fromUtf8 = nullptr;
  decltype(&u_strToUTF8WithSub) toUtf8 = nullptr;
  decltype(&uscript_getScript) getScript = nullptr;
  decltype(&uscript_getName) scriptName = nullptr;
  decltype(&u_isUWhiteSpace) isWhiteSpace = nullptr;
  decltype(&u_isalpha) isAlpha = nullptr;
  decltype(&u_getCombiningClass) combiningClass = nullptr;
  decltype(&utrans_openU) open = nullptr;
  decltype(&utrans_close) close = nullptr;
  decltype(&utrans_transUChars) trans = nullptr;
  bool loaded = false;

  // The libraries once, on first use; `loaded` false when either or any
  // function is missing.
  static const Icu& Get() {
    static const Icu icu = Load();
    return icu;
  }

 private:
  static Icu Load() {
    Icu icu;
    void* uc = dlopen("libicuuc.so." U_ICU_VERSION_SHORT, RTLD_NOW | RTLD_LOCAL);
    void* i18n = uc ? dlopen("libicui18n.so." U_ICU_VERSION_SHORT, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!i18n) return icu;
    bool all = true;
    auto bind = [&all](void* library, auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      all = all && function != nullptr;
    };
    bind(uc, icu.getNfc, TESSEL_ICU_NAME(unorm2_getNFCInstance));
    bind(uc, icu.getNfd, TESSEL_ICU_NAME(unorm2_getNFDInstance));
    bind(uc, icu.normalize, TESSEL_ICU_NAME(unorm2_normalize));
    bind(uc, icu.fromUtf8, TESSEL_ICU_NAME(u_strFromUTF8WithSub));
    bind(uc, icu.toUtf8, TESSEL_ICU_NAME(u_strToUTF8WithSub));
    bind(uc, icu.getScript, TESSEL_ICU_NAME(uscript_getScript));
    bind(uc, icu.scriptName, TESSEL_ICU_NAME(uscript_getName));
    bind(uc, icu.isWhiteSpace, TESSEL_ICU_NAME(u_isUWhiteSpace));
    bind(uc, icu.isAlpha, TESSEL_ICU_NAME(u_isalpha));
    bind(uc, icu.combiningClass, TESSEL_ICU_NAME(u_getCombiningClass));
    bind(i18n, icu.open, TESSEL_ICU_NAME(utrans_openU));
    bind(i18n, icu.close, TESSEL_ICU_NAME(utrans_close));
    bind(i18n, icu.trans, TESSEL_ICU_NAME(utrans_transUChars));
    icu.loaded = all;
    return icu;
  }
};

using Utf16 = std::u16string;

// UTF-8 as UTF-16 and back; what is no character becomes U+FFFD.
Utf16 FromUtf8(const Icu& icu, std::string_view utf8) {
  Utf16 out(utf8.size(), u'\0');  // never more UTF-16 units than bytes
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  icu.fromUtf8(out.data(), int32_t(out.size()), &length, utf8.data(), int32_t(utf8.size()), 0xFFFD, nullptr,
               &status);
  out.resize(U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING ? std::size_t(length) : 0);
  return out;
}

std::string ToUtf8(const Icu& icu, const Utf16& text) {
  std::string out(text.size() * 3, '\0');  // at most three bytes a unit
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  icu.toUtf8(out.data(), int32_t(out.size()), &length, text.data(), int32_t(text.size()), 0xFFFD, nullptr,
             &status);
  out.resize(U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING ? std::size_t(length) : 0);
  return out;
}

// The text through a normalizer; false when it failed.
bool Normalize(const Icu& icu, const UNormalizer2* form, const Utf16& text, Utf16& out) {
  UErrorCode status = U_ZERO_ERROR;
  out.assign(text.size() * 3 + 8, u'\0');
  int32_t length = icu.normalize(form, text.data(), int32_t(text.size()), out.data(), int32_t(out.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    out.assign(std::size_t(length), u'\0');
    length = icu.normalize(form, text.data(), int32_t(text.size()), out.data(), int32_t(out.size()), &status);
  }
  if (U_FAILURE(status)) return false;
  out.resize(std::size_t(length));
  return true;
}

struct CloseTransform {
  const Icu* icu;
  void operator()(UTransliterator* t) const { icu->close(t); }
};
using Transform = std::unique_ptr<UTransliterator, CloseTransform>;

// The text through a transform, in place, however much it grows.
void Transliterate(const Icu& icu, const UTransliterator* t, Utf16& text) {
  const Utf16 original = text;
  for (std::size_t room = original.size() * 4 + 16;;) {
    text = original;
    text.resize(room);
    int32_t length = int32_t(original.size()), limit = length;
    UErrorCode status = U_ZERO_ERROR;
    icu.trans(t, text.data(), &length, int32_t(room), 0, &limit, &status);
    if (std::size_t(length) < room && status != U_BUFFER_OVERFLOW_ERROR) {
      if (U_FAILURE(status)) {
        text = original;
      } else {
        text.resize(std::size_t(length));
      }
      return;
    }
    room = std::max(room * 2, std::size_t(length) + 1);
  }
}

// ICU's transforms. Building one takes milliseconds ("Any-Latin" builds
// every script's, some 80 ms), so each script's transform to Latin is
// built when a text first needs it and kept for the run: a cache, whose
// results are the same whenever it is filled.
class Transforms {
 public:
  static Transforms& Get() {
    static Transforms transforms;
    return transforms;
  }
  bool Ready() const { return nfc_ != nullptr; }
  std::string Compose(std::string_view utf8) const {
    Utf16 composed;
    return Normalize(icu_, nfc_, FromUtf8(icu_, utf8), composed) ? ToUtf8(icu_, composed) : std::string(utf8);
  }
  // "Any-Latin": each run of one script through that script's transform
  // to Latin, as Any-Latin does; marks and common signs go with the run.
  std::string ToLatin(std::string_view utf8) {
    const Utf16 text = FromUtf8(icu_, utf8);
    Utf16 out;
    const int32_t length = int32_t(text.size());
    for (int32_t start = 0; start < length;) {
      UScriptCode script = USCRIPT_COMMON;
      int32_t end = start;
      while (end < length) {
        int32_t next = end;
        UChar32 c;
        U16_NEXT(text.data(), next, length, c);
        UScriptCode s = ScriptOf(c);
        if (s != USCRIPT_COMMON && s != USCRIPT_INHERITED) {
          if (script != USCRIPT_COMMON && s != script) break;
          script = s;
        }
        end = next;
      }
      Utf16 run = text.substr(std::size_t(start), std::size_t(end - start));
      if (script != USCRIPT_LATIN && script != USCRIPT_COMMON)
        if (const UTransliterator* t = Named(std::string(icu_.scriptName(script)) + "-Latin", true))
          Transliterate(icu_, t, run);
      out += run;
      start = end;
    }
    return ToUtf8(icu_, out);
  }
  // "Latin-ASCII"; the text as it is when ICU lacks the transform. A
  // letter that is a plain letter with marks (ā, ș) is that letter, as
  // Latin-ASCII has it, without building the transform (some 8 ms).
  std::string ToAscii(std::string_view utf8) {
    Utf16 parts;
    if (nfd_ && Normalize(icu_, nfd_, FromUtf8(icu_, utf8), parts) && parts.size() > 1 && parts[0] < 128 &&
        icu_.isAlpha(parts[0])) {
      bool marks = true;
      for (std::size_t i = 1; i < parts.size(); ++i) marks = marks && icu_.combiningClass(parts[i]) > 0;
      if (marks) return std::string(1, char(parts[0]));
    }
    const UTransliterator* t = Named("Latin-ASCII", false);
    if (!t) return std::string(utf8);
    Utf16 text = FromUtf8(icu_, utf8);
    Transliterate(icu_, t, text);
    return ToUtf8(icu_, text);
  }
  UScriptCode ScriptOf(UChar32 c) const {
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode script = icu_.getScript(c, &status);
    return U_SUCCESS(status) ? script : USCRIPT_COMMON;
  }
  bool Loaded() const { return icu_.loaded; }
  bool IsBlank(UChar32 c) const { return icu_.loaded && icu_.isWhiteSpace(c); }

 private:
  Transforms() : icu_(Icu::Get()) {
    if (!icu_.loaded) return;
    UErrorCode status = U_ZERO_ERROR;
    nfc_ = icu_.getNfc(&status);
    if (U_FAILURE(status)) nfc_ = nullptr;
    status = U_ZERO_ERROR;
    nfd_ = icu_.getNfd(&status);
    if (U_FAILURE(status)) nfd_ = nullptr;
  }
  // The transform of that ID, built on first use; null when ICU has none
  // (then, for a script, "Any-Latin", which finds a way through others).
  const UTransliterator* Named(const std::string& id, bool anyLatinElse) {
    auto found = built_.find(id);
    if (found == built_.end()) {
      UErrorCode status = U_ZERO_ERROR;
      const Utf16 name = FromUtf8(icu_, id);
      Transform t(icu_.open(name.data(), int32_t(name.size()), UTRANS_FORWARD, nullptr, 0, nullptr, &status),
                  CloseTransform{&icu_});
      if (U_FAILURE(status)) t.reset();
      found = built_.emplace(id, std::move(t)).first;
    }
    if (!found->second && anyLatinElse && id != "Any-Latin") return Named("Any-Latin", false);
    return found->second.get();
  }
  const Icu& icu_;
  const UNormalizer2* nfc_ = nullptr;
  const UNormalizer2* nfd_ = nullptr;
  std::map<std::string, Transform> built_;
};

}  // namespace

bool Available() { return Transforms::Get().Ready(); }
std::string Composed(std::string_view utf8) { return Transforms::Get().Compose(utf8); }
std::string ToLatin(std::string_view utf8) { return Transforms::Get().ToLatin(utf8); }
std::string ToAscii(std::string_view utf8) { return Transforms::Get().ToAscii(utf8); }

bool IsOtherScript(char32_t cp) {
  if (!Transforms::Get().Loaded()) return false;
  UScriptCode script = Transforms::Get().ScriptOf(UChar32(cp));
  return script != USCRIPT_LATIN && script != USCRIPT_COMMON && script != USCRIPT_INHERITED;
}

bool IsBlank(char32_t cp) { return Transforms::Get().IsBlank(UChar32(cp)); }

}  // namespace tessel::tesport::transliteration
