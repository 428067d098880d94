#pragma once
// What the fuzz targets share. A failed expectation aborts, so the fuzzer keeps the input and the
// corpus replay fails, as a sanitizer report does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

inline void expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz expectation failed: %s\n", what);
  std::abort();
}

// A plain write, without the data folder's sync to disk: the file is rewritten at every input.
inline void write_file(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  expect(bool(out), "cannot write an input file");
}

}  // namespace fuzz
