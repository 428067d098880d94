#pragma once
// Facts about the device and the few things the app asks of it.
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// Numbered as the platform reports them; the orientation watcher ignores Unknown, FaceUp and
// FaceDown.
enum class DeviceOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  FaceUp = 5,
  FaceDown = 6,
};

struct ScreenSize {
  int width = 0, height = 0;  // pixels
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;  // month 1-12
  int hour = 0, minute = 0, second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The system language names the server understands, with the ISO 639-1 code a locale starts with
// (none for the two Chinese scripts, which a locale tells apart by region). "Unknown" stands for
// any other language.
struct SystemLanguage {
  std::string_view iso_code;
  std::string_view name;
};

inline constexpr std::array<SystemLanguage, 44> kSystemLanguages = {{
    {"af", "Afrikaans"},   {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"},   {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
    {"da", "Danish"},      {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
    {"fo", "Faroese"},     {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},       {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"},  {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},     {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"},  {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "SerboCroatian"},
    {"sk", "Slovak"},      {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},
    {"th", "Thai"},        {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    {"", "ChineseSimplified"},                   {"", "ChineseTraditional"},
    {"hi", "Hindi"},       {"", "Unknown"},
}};

inline constexpr std::string_view kUnknownLanguage = "Unknown";

// The language name for a POSIX locale such as "vi_VN.UTF-8" or "zh_TW": Chinese is told apart by
// region or script (Taiwan, Hong Kong, Macau and "Hant" are traditional, the rest simplified);
// "iw", "in", "no", "nn", "sr", "hr" and "bs" map to their languages; "C", "POSIX" and anything
// unlisted give "Unknown".
inline std::string_view system_language_for_locale(std::string_view locale) {
  std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
  const std::string_view rest = locale.substr(language.size());
  if (language == "zh") {
    const bool traditional = rest.starts_with("_TW") || rest.starts_with("_HK") ||
                             rest.starts_with("_MO") || rest.find("Hant") != rest.npos;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  constexpr std::pair<std::string_view, std::string_view> kOtherCodes[] = {
      {"iw", "he"}, {"in", "id"}, {"no", "nb"}, {"nn", "nb"},
      {"sr", "sh"}, {"hr", "sh"}, {"bs", "sh"},
  };
  for (const auto& [other, code] : kOtherCodes) {
    if (language == other) language = code;
  }
  for (const SystemLanguage& entry : kSystemLanguages) {
    if (!entry.iso_code.empty() && entry.iso_code == language) return entry.name;
  }
  return kUnknownLanguage;
}

class Device {
 public:
  virtual ~Device() = default;

  // A stable identifier of this device (or installation), as text.
  virtual std::string device_id() const = 0;
  // One of the names of kSystemLanguages.
  virtual std::string system_language() const = 0;
  virtual NetworkReachability reachability() const = 0;
  virtual ScreenSize screen_size() const = 0;
  virtual DeviceOrientation orientation() const = 0;
  virtual LocalDateTime local_date_time() const = 0;
  // A random integer in [min, max); min when max <= min.
  virtual int random_int(int min, int max) = 0;

  // One short vibration (nothing where the device cannot vibrate).
  virtual void vibrate() = 0;
  // Opens a web address or a "mailto:", "tel:" or store link with the system's handler.
  virtual void open_url(std::string_view url) = 0;
  // The printer a page goes to: the system's default, else its first; empty when there is none.
  // It may ask the print service, which takes a moment: call it off the frame loop.
  virtual std::string printer_name() const { return {}; }
  // Hands a PDF file to that printer; false (logged) when it is refused. Off the frame loop too.
  virtual bool print_pdf(const std::string& printer, const std::string& pdf_file, const std::string& title) {
    (void)printer, (void)pdf_file, (void)title;
    return false;
  }
  // Asks the app to end after the current frame.
  virtual void quit() = 0;
  // One line of debug output on the platform's console.
  virtual void console_line(std::string_view line) = 0;
};

}  // namespace platform
