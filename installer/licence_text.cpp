/*
 * Turns the licence resource into edit-control text, keeping each carriage return followed by one
 * line feed.
 */
#include "licence_text.h"

#include "payload.h"

#include <algorithm>

std::string LicenceText(HMODULE program)
{
    const uint8_t *bytes;
    uint32_t length;
    if (!LockPayload(program, kLicenceResource, &bytes, &length) || length <= 15)
        return std::string();
    std::string text;
    // One line feed is added per carriage return, so this bounds the result.
    text.reserve(length + std::count(bytes, bytes + length, '\r'));
    for (uint32_t i = 0; i < length; i++) {
        if (bytes[i] == '\n')
            continue;
        text += static_cast<char>(bytes[i]);
        if (bytes[i] == '\r')
            text += '\n';
    }
    return text;
}
