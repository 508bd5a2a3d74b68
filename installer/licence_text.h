// The licence the installer shows and the user accepts, held in the program's resources.
#pragma once

#include <windows.h>

#include <string>

// The licence resource's id (type RCDATA).
constexpr int kLicenceResource = 4001;

// The licence for an edit control: line feeds dropped and every carriage return made a
// carriage return and line feed, so the text grows by one character per line. Empty when
// the resource is missing or too short to be the licence (15 bytes or fewer).
std::string LicenceText(HMODULE program);
