// The CRC-32 of the ZIP format (ISO-HDLC: reflected, all ones in, complemented out).
#pragma once

#include <cstddef>
#include <cstdint>

// The running CRC after count more bytes; start from 0.
uint32_t Crc32Update(uint32_t crc, const void *bytes, size_t count);
