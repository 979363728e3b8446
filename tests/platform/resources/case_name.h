#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

// Test names from the `what` text of a table row: letters and digits kept, the rest "_".
struct CaseName {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    std::string name = info.param.what;
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
  }
};
