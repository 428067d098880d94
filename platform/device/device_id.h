#pragma once
// The device id an app reports: a keyed hash of the machine id and the app's name, so it is
// stable for one app on one machine, differs between apps, and never reveals the machine id.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// 32 lowercase hex digits: the first half of HMAC-SHA-256 keyed with the machine id over the app
// name.
std::string app_device_id(std::string_view machine_id, std::string_view app_name);

// The first line of the machine-id file, trimmed; "" (logged) when it cannot be read.
std::string read_machine_id(const std::filesystem::path& file);

}  // namespace platform
