// CRC-32 and the traditional PKWARE stream cipher of the data files.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace korvane {

/** Standard CRC-32 (zlib's crc32): start with 0, feed chunks, the result is final. */
uint32_t Crc32(uint32_t crc, const void *data, size_t size);

/**
 * The traditional PKWARE encryption of the ZIP application note: three key
 * words updated from every plaintext byte.
 */
class TPkCipher
{
public:
    /** Sets the initial key words and feeds the pass string's single-byte characters. */
    explicit TPkCipher(const QString &password);

    void Encipher(unsigned char *data, size_t size);
    void Decipher(unsigned char *data, size_t size);

private:
    inline void UpdateKeys(unsigned char plain);
    inline unsigned char KeyStreamByte() const
    {
        const uint32_t t = (m_key2 & 0xFFFF) | 2;
        return static_cast<unsigned char>(((t * (t ^ 1)) >> 8) & 0xFF);
    }

    uint32_t m_key0 = 0x12345678;
    uint32_t m_key1 = 0x23456789;
    uint32_t m_key2 = 0x34567890;
};

} // namespace korvane
