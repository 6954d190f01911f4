// QR codes through libqrencode, loaded by name at the first use so the program also runs
// where the library is missing (then there are simply no QR codes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The modules of one QR code: size × size, row by row from the top, true for dark.
struct QrMatrix {
    int size = 0;
    std::vector<bool> dark;
};

class QrEncoder {
public:
    // The library file to load, by name through the usual library search.
    explicit QrEncoder(std::string libraryName);
    ~QrEncoder();
    QrEncoder(const QrEncoder&) = delete;
    QrEncoder& operator=(const QrEncoder&) = delete;

    // Whether the library and its functions were found; the first call loads it, a
    // missing library is not looked for again.
    bool IsAvailable();
    // The QR code of the UTF-8 text as bytes, with error correction level M and the
    // smallest version that holds it; false without the library, for an empty text or one
    // too long for a QR code.
    bool Encode(const std::string& utf8, QrMatrix& matrix);

    // How often loading was tried (at most once).
    int LoadAttempts() const { return m_loadAttempts; }

private:
    void Load();

    std::string m_libraryName;
    bool m_loaded = false;
    int m_loadAttempts = 0;
    void* m_module = nullptr;
    void* m_encode = nullptr;  // QRcode_encodeData
    void* m_free = nullptr;  // QRcode_free
};

// The process-wide encoder of "libqrencode.so.4". User-interface thread only.
QrEncoder& SystemQrEncoder();

}  // namespace platform
