#include "Coder.h"

#include "AnsiCodePage.h"

#include <zlib.h>

namespace korvane {

namespace {
const z_crc_t *Table()
{
    static const z_crc_t *table = get_crc_table();
    return table;
}
} // namespace

uint32_t Crc32(uint32_t crc, const void *data, size_t size)
{
    const auto *p = static_cast<const Bytef *>(data);
    // zlib takes 32-bit lengths; feed large buffers in slices.
    while (size > 0) {
        const uInt slice = size > (1u << 30) ? (1u << 30) : uInt(size);
        crc = uint32_t(crc32(crc, p, slice));
        p += slice;
        size -= slice;
    }
    return crc;
}

inline void TPkCipher::UpdateKeys(unsigned char plain)
{
    const z_crc_t *t = Table();
    m_key0 = uint32_t(t[(m_key0 ^ plain) & 0xFF]) ^ (m_key0 >> 8);
    m_key1 = (m_key1 + (m_key0 & 0xFF)) * 134775813u + 1u;
    m_key2 = uint32_t(t[(m_key2 ^ (m_key1 >> 24)) & 0xFF]) ^ (m_key2 >> 8);
}

TPkCipher::TPkCipher(const QString &password)
{
    const QByteArray bytes = StringToAnsiLossy(password);
    for (const char c : bytes)
        UpdateKeys(static_cast<unsigned char>(c));
}

void TPkCipher::Encipher(unsigned char *data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const unsigned char plain = data[i];
        data[i] = plain ^ KeyStreamByte();
        UpdateKeys(plain);
    }
}

void TPkCipher::Decipher(unsigned char *data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const unsigned char plain = data[i] ^ KeyStreamByte();
        data[i] = plain;
        UpdateKeys(plain);
    }
}

} // namespace korvane
