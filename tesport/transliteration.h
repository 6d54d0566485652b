// ICU's transforms for the import's texts: names of every script read into
// Latin ("Any-Latin", run by run of one script), Latin letters without
// their marks ("Latin-ASCII"), composition (NFC). Each transform is built
// when a text first needs it and kept for the run (building one takes
// milliseconds, Han's some 65 ms); the results are the same either way.
#pragma once
#include <string>
#include <string_view>

namespace tessel::tesport::transliteration {

// False when ICU lacks the data for composing: then nothing is transformed.
bool Available();
// The text composed (NFC): a letter and its accents as one character.
std::string Composed(std::string_view utf8);
// Each run of one script through that script's transform to Latin
// (Cyrillic-Latin, Han-Latin …, Any-Latin where there is none); marks and
// signs common to scripts go with the run; Latin stays as it is.
std::string ToLatin(std::string_view utf8);
// Latin-ASCII's form (ā → a, æ → ae, ß → ss); the text as it is when ICU
// lacks the transform.
std::string ToAscii(std::string_view utf8);
// A letter of a script other than Latin (not a mark or a common sign).
bool IsOtherScript(char32_t cp);
// White space of any kind (blank, no-break space, ideographic space).
bool IsBlank(char32_t cp);

}  // namespace tessel::tesport::transliteration
