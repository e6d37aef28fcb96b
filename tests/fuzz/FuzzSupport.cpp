/*
 * Shared helpers for the fuzz targets: a scratch folder, input files, and mutators that open an
 * enciphered container, let libFuzzer mutate its plain payload, then seal it again with a matching
 * CRC so the mutated input gets past the checksum to the parsers. A container is a 16-byte header
 * followed by the enciphered payload. The header holds a little-endian CRC32 of the plain payload
 * at offset 0, then 12 bytes that are run through the cipher first, so the payload deciphers from
 * the cipher state they leave. Record databases are walked from offset 8 in 16-byte record
 * headers, with the container size at bytes 12 to 15.
 */
#include "FuzzSupport.h"

#include "core/storage/Coder.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvane::fuzz {

namespace {
constexpr size_t ContainerHeader = 16;

/** The plain payload of a container, or empty when it has none. */
QByteArray Decipher(const uint8_t *data, size_t size)
{
    // At 16 bytes or fewer there is no payload; the stored CRC is not checked here.
    if (size <= ContainerHeader)
        return {};
    TPkCipher cipher(DataPassString());
    std::array<unsigned char, 12> header;
    // The 12 bytes after the CRC are deciphered first, so the cipher reaches the state the payload
    // was enciphered from.
    std::memcpy(header.data(), data + 4, 12);
    cipher.Decipher(header.data(), header.size());
    QByteArray payload(reinterpret_cast<const char *>(data) + ContainerHeader, qsizetype(size - ContainerHeader));
    cipher.Decipher(reinterpret_cast<unsigned char *>(payload.data()), size_t(payload.size()));
    return payload;
}

/** Seals @p payload into @p out (header included), keeping the cipher header already there. */
size_t Seal(uint8_t *out, size_t maxSize, const QByteArray &payload)
{
    // Returns 0 without writing anything when the sealed container would not fit in maxSize.
    if (ContainerHeader + size_t(payload.size()) > maxSize)
        return 0;
    TPkCipher cipher(DataPassString());
    std::array<unsigned char, 12> header;
    // Reuses the header already in out, so the new payload is enciphered from the same cipher
    // state the reader will reach.
    std::memcpy(header.data(), out + 4, 12);
    cipher.Decipher(header.data(), header.size());
    qToLittleEndian<quint32>(Crc32(0, payload.constData(), size_t(payload.size())), out);
    std::memcpy(out + ContainerHeader, payload.constData(), size_t(payload.size()));
    cipher.Encipher(out + ContainerHeader, size_t(payload.size()));
    return ContainerHeader + size_t(payload.size());
}
} // namespace

// Function-local statics create the folder once per process; QTemporaryDir removes it when the
// process exits.
const QString &Scratch()
{
    // In memory where the machine has it: the restore syncs every file.
    static const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/korvane-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

void WriteInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile f(path);
    // A failed open or a short write stops the run, since the target would otherwise read a stale
    // file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        Violation("scratch file", path);
}

size_t MutateContainer(uint8_t *data, size_t size, size_t maxSize, unsigned seed)
{
    // Now and then the raw bytes, so the header and CRC paths stay covered.
    if (size <= ContainerHeader || seed % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    QByteArray payload = Decipher(data, size);
    bool compressed = false;
    // A leading '#' marks a compressed payload; inflation is capped at 16 times maxSize, and when
    // it fails the payload is mutated as it stands, without recompression.
    if (payload.startsWith('#')) {
        try {
            payload = ZDecompress(payload.constData() + 1, payload.size() - 1, qsizetype(maxSize) * 16);
            compressed = true;
        } catch (const EKorvaneError &) {
        }
    }
    // The buffer is twice the larger of maxSize and the payload size, so an inflated payload can
    // still grow.
    const size_t room = std::max<size_t>(maxSize, size_t(payload.size())) * 2;
    QByteArray work = payload;
    work.resize(qsizetype(room));
    const size_t n = LLVMFuzzerMutate(reinterpret_cast<uint8_t *>(work.data()), size_t(payload.size()), room);
    work.resize(qsizetype(n));
    // A seed with remainder 1 mod 4 leaves a compressed payload plain after mutation.
    if (compressed && seed % 4 != 1) {
        const QByteArray packed = ZCompress(work.constData(), work.size());
        work = '#' + packed;
    }
    if (work.isEmpty())
        work = "<";
    const size_t sealed = Seal(data, maxSize, work);
    // When Seal refuses, the input keeps its old bytes and size.
    return sealed ? sealed : size;
}

size_t MutateDatabaseRecord(uint8_t *data, size_t size, size_t maxSize, unsigned seed)
{
    std::vector<std::pair<size_t, size_t>> records; // (header position, container size)
    // Example: a record at 8 with size 40 puts the next header at 8 + 16 + 40 = 64; a negative or
    // overrunning size ends the walk.
    size_t pos = 8;
    while (pos + 16 <= size) {
        const auto recordSize = qFromLittleEndian<qint32>(data + pos + 12);
        if (recordSize < 0 || size_t(recordSize) > size - pos - 16)
            break;
        records.push_back({pos, size_t(recordSize)});
        pos += 16 + size_t(recordSize);
    }
    if (records.empty() || seed % 8 == 0) {
        size = LLVMFuzzerMutate(data, size, maxSize);
        // Seeds divisible by 16 skip the reseal, so bad CRCs still reach the target.
        if (seed % 16 != 0)
            ResealDatabase(data, size);
        return size;
    }
    const auto [at, length] = records[(seed / 8) % records.size()];
    const size_t rest = size - at - 16 - length;
    if (maxSize < size)
        return size;
    // Room is maxSize minus everything except this container: maxSize 4096, size 1000 and length
    // 200 give 3296.
    const size_t room = maxSize - (size - length);
    // At least length bytes, so the copy below fits even when room is smaller.
    std::vector<uint8_t> container(std::max<size_t>(room, length));
    std::memcpy(container.data(), data + at + 16, length);
    const size_t n = MutateContainer(container.data(), length, room, seed / 8);
    if (n > room)
        return size;
    // memmove, because the tail moves within the same buffer and the two ranges can overlap.
    std::memmove(data + at + 16 + n, data + at + 16 + length, rest);
    std::memcpy(data + at + 16, container.data(), n);
    // The record header gets the new container size, so the next walk still finds the records
    // after it.
    qToLittleEndian<qint32>(qint32(n), data + at + 12);
    return size - length + n;
}

void ResealDatabase(uint8_t *data, size_t size)
{
    size_t pos = 8;
    while (pos + 16 <= size) {
        const auto recordSize = qFromLittleEndian<qint32>(data + pos + 12);
        pos += 16;
        // Stops at the first size that is negative or runs past the end, and leaves later records
        // alone.
        if (recordSize < 0 || size_t(recordSize) > size - pos)
            return;
        // Only containers with a payload get a new CRC over their deciphered bytes.
        if (size_t(recordSize) > ContainerHeader) {
            const QByteArray payload = Decipher(data + pos, size_t(recordSize));
            qToLittleEndian<quint32>(Crc32(0, payload.constData(), size_t(payload.size())), data + pos);
        }
        pos += size_t(recordSize);
    }
}

void ResealBackup(uint8_t *data, size_t size)
{
    if (size < 8)
        return;
    // A fixed magic goes at offset 0, and a CRC of every byte from offset 8 on goes at offset 4.
    qToLittleEndian<qint32>(8723642, data);
    qToLittleEndian<quint32>(Crc32(0, data + 8, size - 8), data + 4);
}

void Violation(const char *what, const QString &detail)
{
    std::fprintf(stderr, "VIOLATION %s: %s\n", what, qPrintable(detail));
    // abort makes libFuzzer treat the input as a crash and keep it.
    std::abort();
}

} // namespace korvane::fuzz
