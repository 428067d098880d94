#pragma once
// The system's printers through CUPS: which one a page goes to, and handing a PDF to it. Both ask
// the print service (a local socket, or a server the system names), so they belong off the frame
// loop. With no print service there is no printer.
#include <string>

namespace platform {

// The default destination, else the first the service lists; empty when there is none.
std::string cups_printer_name();
// The job's number, or 0 (logged) when the service refused the file.
int cups_print_file(const std::string& printer, const std::string& file, const std::string& title);

}  // namespace platform
