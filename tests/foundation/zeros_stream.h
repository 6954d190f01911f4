// A zlib stream that inflates to many zero bytes, made in a moment: one block of 1 MiB
// of zeros, flushed so that it stands alone, repeated. For tests of packages whose
// entries inflate far beyond what their headers state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace mirvale_test {

inline std::string ZerosStream(uint64_t mebibytes)
{
    const std::vector<Bytef> zeros(size_t(1) << 20, 0);
    std::vector<Bytef> out(deflateBound(nullptr, zeros.size()) + 64);
    z_stream stream{};
    deflateInit(&stream, 9);
    auto run = [&](const Bytef* data, size_t size, int flush) {
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = static_cast<uInt>(size);
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, flush);
        return std::string(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    };
    // A full flush forgets the history, so the second block is the same bytes wherever
    // it stands; the first one carries the stream header.
    std::string result = run(zeros.data(), zeros.size(), Z_FULL_FLUSH);
    const std::string block = run(zeros.data(), zeros.size(), Z_FULL_FLUSH);
    std::string end = run(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    for (uint64_t i = 1; i < mebibytes; ++i)
        result += block;
    // The check of n zero bytes: its sum part stays 1 and its running part is n.
    const uint64_t total = mebibytes << 20;
    const uint32_t check = static_cast<uint32_t>((total % 65521) << 16 | 1);
    end.resize(end.size() - 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        end += static_cast<char>((check >> shift) & 0xFF);
    return result + end;
}

}  // namespace mirvale_test
