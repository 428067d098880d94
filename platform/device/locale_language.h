#pragma once
// The system language from the locale of the environment: LC_ALL, else LC_MESSAGES, else LANG
// (the first that is set and not empty), named as system_language_for_locale names it.
#include <functional>
#include <string>

namespace platform {

using EnvironmentReader = std::function<const char*(const char* name)>;

std::string system_language_from_environment(const EnvironmentReader& getenv_fn);

}  // namespace platform
