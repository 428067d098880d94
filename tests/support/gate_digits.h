#pragma once
// The digits the grown-up gate's tip spells out in English words ("...: four, one, seven").
#include <map>
#include <sstream>
#include <string>

#include "framework/hub/window_input.h"

namespace testsupport {

inline std::string gate_digits(const tolvek::Tolvek_Window_Input& gate) {
  static const std::map<std::string, char> kWords = {{"zero", '0'}, {"one", '1'}, {"two", '2'},   {"three", '3'},
                                                     {"four", '4'}, {"five", '5'}, {"six", '6'},  {"seven", '7'},
                                                     {"eight", '8'}, {"nine", '9'}};
  std::istringstream words(gate.tip->text.substr(gate.tip->text.find(':') + 1));
  std::string digits;
  for (std::string word; words >> word;) {
    if (word.back() == ',') word.pop_back();
    digits += kWords.at(word);
  }
  return digits;
}

}  // namespace testsupport
