// SHA-256 of a byte string, as 64 lower-case hex digits: the golden jobs
// stand for a large job by its size and this digest.
#pragma once

#include <string>
#include <string_view>

std::string sha256Hex(std::string_view bytes);
