#include "tesport/transliteration.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>

namespace tessel::tesport::transliteration {
namespace {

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
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString composed = nfc_->normalize(icu::UnicodeString::fromUTF8(Piece(utf8)), status);
    return U_SUCCESS(status) ? ToUtf8(composed) : std::string(utf8);
  }
  // "Any-Latin": each run of one script through that script's transform
  // to Latin, as Any-Latin does; marks and common signs go with the run.
  std::string ToLatin(std::string_view utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(Piece(utf8)), out;
    for (int32_t start = 0; start < text.length();) {
      UScriptCode script = USCRIPT_COMMON;
      int32_t end = start;
      while (end < text.length()) {
        UChar32 c = text.char32At(end);
        UScriptCode s = ScriptOf(c);
        if (s != USCRIPT_COMMON && s != USCRIPT_INHERITED) {
          if (script != USCRIPT_COMMON && s != script) break;
          script = s;
        }
        end += U16_LENGTH(c);
      }
      icu::UnicodeString run(text, start, end - start);
      if (script != USCRIPT_LATIN && script != USCRIPT_COMMON)
        if (const icu::Transliterator* t = Named(std::string(uscript_getName(script)) + "-Latin", true))
          t->transliterate(run);
      out += run;
      start = end;
    }
    return ToUtf8(out);
  }
  // "Latin-ASCII"; the text as it is when ICU lacks the transform. A
  // letter that is a plain letter with marks (ā, ș) is that letter, as
  // Latin-ASCII has it, without building the transform (some 8 ms).
  std::string ToAscii(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString parts;
    if (nfd_) parts = nfd_->normalize(icu::UnicodeString::fromUTF8(Piece(utf8)), status);
    if (U_SUCCESS(status) && parts.length() > 1 && parts.charAt(0) < 128 && u_isalpha(parts.charAt(0))) {
      bool marks = true;
      for (int32_t i = 1; i < parts.length(); ++i) marks = marks && u_getCombiningClass(parts.charAt(i)) > 0;
      if (marks) return std::string(1, char(parts.charAt(0)));
    }
    const icu::Transliterator* t = Named("Latin-ASCII", false);
    if (!t) return std::string(utf8);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(Piece(utf8));
    t->transliterate(text);
    return ToUtf8(text);
  }

 private:
  Transforms() {
    UErrorCode status = U_ZERO_ERROR;
    nfc_ = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) nfc_ = nullptr;
    status = U_ZERO_ERROR;
    nfd_ = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) nfd_ = nullptr;
  }
  static UScriptCode ScriptOf(UChar32 c) {
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(c, &status);
    return U_SUCCESS(status) ? script : USCRIPT_COMMON;
  }
  // The transform of that ID, built on first use; null when ICU has none
  // (then, for a script, "Any-Latin", which finds a way through others).
  const icu::Transliterator* Named(const std::string& id, bool anyLatinElse) {
    auto found = built_.find(id);
    if (found == built_.end()) {
      UErrorCode status = U_ZERO_ERROR;
      std::unique_ptr<icu::Transliterator> t(
          icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status));
      if (U_FAILURE(status)) t.reset();
      found = built_.emplace(id, std::move(t)).first;
    }
    if (!found->second && anyLatinElse && id != "Any-Latin") return Named("Any-Latin", false);
    return found->second.get();
  }
  static icu::StringPiece Piece(std::string_view s) { return icu::StringPiece(s.data(), int32_t(s.size())); }
  static std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
  }
  const icu::Normalizer2* nfc_ = nullptr;
  const icu::Normalizer2* nfd_ = nullptr;
  std::map<std::string, std::unique_ptr<icu::Transliterator>> built_;
};

}  // namespace

bool Available() { return Transforms::Get().Ready(); }
std::string Composed(std::string_view utf8) { return Transforms::Get().Compose(utf8); }
std::string ToLatin(std::string_view utf8) { return Transforms::Get().ToLatin(utf8); }
std::string ToAscii(std::string_view utf8) { return Transforms::Get().ToAscii(utf8); }

bool IsOtherScript(char32_t cp) {
  UErrorCode status = U_ZERO_ERROR;
  UScriptCode script = uscript_getScript(UChar32(cp), &status);
  return U_SUCCESS(status) && script != USCRIPT_LATIN && script != USCRIPT_COMMON && script != USCRIPT_INHERITED;
}

bool IsBlank(char32_t cp) { return u_isUWhiteSpace(UChar32(cp)); }

}  // namespace tessel::tesport::transliteration
