#pragma once
// A file or folder name of its own for the running test case: CTest runs the cases side by side.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

/// "Suite.Name" of the running case, anything but letters, digits and dots made '_'.
inline std::string currentTestCaseName ()
{
    const auto* info = ::testing::UnitTest::GetInstance ()->current_test_info ();
    std::string name = std::string (info->test_suite_name ()) + "." + info->name ();
    for (char& ch : name)
        if (!std::isalnum (static_cast<unsigned char> (ch)) && ch != '.')
            ch = '_';
    return name;
}
