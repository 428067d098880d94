/*
 * Asks CUPS which destinations exist and hands it files to print, keeping no state between calls.
 */
#include "platform/device/cups_printer.h"

#include <cups/cups.h>

#include "platform/base/log.h"

namespace platform {

std::string cups_printer_name() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::string name;
  if (count > 0) {
    // Null for the printer and the instance asks for the default destination.
    const cups_dest_t* chosen = cupsGetDest(nullptr, nullptr, count, dests);
    if (!chosen) chosen = &dests[0];
    // Copied before the list is freed, since chosen points into it.
    if (chosen->name) name = chosen->name;
  }
  cupsFreeDests(count, dests);
  return name;
}

int cups_print_file(const std::string& printer, const std::string& file, const std::string& title) {
  const int job = cupsPrintFile(printer.c_str(), file.c_str(), title.c_str(), 0, nullptr);
  if (job == 0) log_line("Printing: " + printer + " refused the page: " + cupsLastErrorString());
  return job;
}

}  // namespace platform
