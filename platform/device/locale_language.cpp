/*
 * Finds the system language through the reader it is given, so a caller can substitute its own
 * variables for the real environment.
 */
#include "platform/device/locale_language.h"

#include "platform/interfaces/device.h"

namespace platform {

std::string system_language_from_environment(const EnvironmentReader& getenv_fn) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv_fn(name);
    // An empty variable counts as unset: with LC_ALL empty and LANG "de_DE.UTF-8", LANG decides.
    if (value && *value) return std::string(system_language_for_locale(value));
  }
  return std::string(kUnknownLanguage);
}

}  // namespace platform
