// SPDX-License-Identifier: GPL-3.0-or-later
// Test names for parameterised GoogleTest suites whose cases carry a
// `name`: INSTANTIATE_TEST_SUITE_P(..., CaseName()) names each test after
// its case, so that the list of tests and every failure say which case.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// The case's name with every character other than a letter or a digit
// written as '_' (GoogleTest takes no other characters in a test's name).
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    }
};
