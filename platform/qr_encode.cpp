#include "platform/qr_encode.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The library's result record: version, width in modules, then one byte per module
// whose lowest bit marks a dark module.
struct QrCodeRecord {
    int version;
    int width;
    unsigned char* data;
};

constexpr int kErrorCorrectionM = 1;
constexpr int kAnyVersion = 0;

using EncodeDataFn = QrCodeRecord* (*)(int size, const unsigned char* data, int version, int level);
using FreeFn = void (*)(QrCodeRecord* code);

}  // namespace

QrEncoder::QrEncoder(std::string libraryName) : m_libraryName(std::move(libraryName)) { }

QrEncoder::~QrEncoder()
{
    if (m_module != nullptr)
        ::dlclose(m_module);
}

void QrEncoder::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ++m_loadAttempts;
    m_module = ::dlopen(m_libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_module == nullptr)
        return;
    m_encode = ::dlsym(m_module, "QRcode_encodeData");
    m_free = ::dlsym(m_module, "QRcode_free");
    if (m_encode == nullptr || m_free == nullptr) {
        ::dlclose(m_module);
        m_module = nullptr;
        m_encode = nullptr;
        m_free = nullptr;
    }
}

bool QrEncoder::IsAvailable()
{
    Load();
    return m_encode != nullptr;
}

bool QrEncoder::Encode(const std::string& utf8, QrMatrix& matrix)
{
    matrix = QrMatrix();
    if (utf8.empty() || !IsAvailable())
        return false;
    auto encode = reinterpret_cast<EncodeDataFn>(m_encode);
    auto release = reinterpret_cast<FreeFn>(m_free);
    QrCodeRecord* code = encode(static_cast<int>(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.data()),
                                kAnyVersion, kErrorCorrectionM);
    if (code == nullptr)
        return false;
    bool ok = code->width > 0 && code->width <= 177 && code->data != nullptr;
    if (ok) {
        matrix.size = code->width;
        matrix.dark.resize(static_cast<size_t>(code->width) * static_cast<size_t>(code->width));
        for (size_t i = 0; i < matrix.dark.size(); ++i)
            matrix.dark[i] = (code->data[i] & 1) != 0;
    }
    release(code);
    return ok;
}

QrEncoder& SystemQrEncoder()
{
    static QrEncoder* encoder = new QrEncoder("libqrencode.so.4");
    return *encoder;
}

}  // namespace platform
