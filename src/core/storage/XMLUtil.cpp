/*
 * Reads and writes enciphered containers, the 16-byte header plus enciphered payload, either
 * through a file stream or whole in memory. TGarbledStream handles one container per transfer. Its
 * constructor sets up the cipher and either prepares a random header or reads the stored one. Read
 * or Write then runs payload bytes through the cipher and a running CRC-32 of the plaintext. Close
 * writes the header after writing, or checks the CRC after reading. SealContainer and
 * UnsealContainer do the same on a byte array. The load and save helpers wrap a stream around a
 * whole file or a container at a given offset.
 */
#include "XMLUtil.h"

#include "BuildConfig.h"
#include "Coder.h"
#include "VarConsts.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cstring>
#include <new>

namespace korvane {

const QString &DataPassString()
{
    // Built once on first use and shared by every later call.
    static const QString pass = QStringLiteral(KORVANE_DATA_PASS_STRING);
    return pass;
}

namespace {

std::array<unsigned char, 12> RandomCipherHeader()
{
    // Three random 32-bit words fill the twelve header bytes.
    std::array<unsigned char, 12> bytes{};
    quint32 words[3];
    QRandomGenerator::global()->fillRange(words);
    std::memcpy(bytes.data(), words, 12);
    return bytes;
}

void PutLE32(unsigned char *p, uint32_t v)
{
    // Little-endian byte order: 0x12345678 is stored as 78 56 34 12; GetLE32 reads it back the
    // same way.
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
    p[3] = v >> 24;
}

uint32_t GetLE32(const unsigned char *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

// ---------------------------------------------------------------------------
// TGarbledStream

TGarbledStream::TGarbledStream(const QString &FileName, TOpenMode Mode, const QString &Password, qint64 HeaderStart)
    : HeaderIndex(HeaderStart)
{
    switch (Mode) {
    case fmOpenRead: m_ownFile.emplace(FileName, TPosixFile::Access::Read); break;
    case fmOpenReadWrite: m_ownFile.emplace(FileName, TPosixFile::Access::ReadWrite); break;
    case fmCreate: {
        // Removing any existing file first means CreateNew always starts from an absent file, so
        // fmCreate truncates as the header promises.
        QFile::remove(FileName);
        m_ownFile.emplace(FileName, TPosixFile::Access::CreateNew);
        break;
    }
    }
    // From here on every transfer goes through m_file, whether the stream owns the file or the
    // caller does.
    m_file = &*m_ownFile;
    Start(Mode, Password);
}

TGarbledStream::TGarbledStream(TPosixFile &File, TOpenMode Mode, const QString &Password, qint64 HeaderStart)
    : HeaderIndex(HeaderStart),
      m_file(&File)
{
    Start(Mode, Password);
}

void TGarbledStream::Start(TOpenMode Mode, const QString &Password)
{
    // Any mode other than fmOpenRead writes a container.
    Garbling = Mode != fmOpenRead;
    m_cipher = std::make_unique<TPkCipher>(Password);
    m_fileSize = m_file->Size();
    if (Garbling) {
        // A fresh random header is enciphered before any payload, in the same order
        // UnsealContainer and the read branch below use when deciphering: header first, then
        // payload, with the same cipher object.
        GFHeader.Cipher = RandomCipherHeader();
        m_cipher->Encipher(GFHeader.Cipher.data(), GFHeader.Cipher.size());
    } else {
        // A container needs its header plus at least one payload byte: a 16-byte file with the
        // header at 0 gives 0 + 16 >= 16 and throws.
        if (HeaderIndex < 0 || HeaderIndex + ContainerHeaderSize >= m_fileSize)
            throw EInvalidXMLFile(
                {}, QStringLiteral("no container at byte %1 of %2").arg(HeaderIndex).arg(m_file->fileName()));
        unsigned char raw[ContainerHeaderSize];
        m_file->ReadAt(HeaderIndex, raw, ContainerHeaderSize);
        GFHeader.CRC32 = GetLE32(raw);
        std::memcpy(GFHeader.Cipher.data(), raw + 4, 12);
        // Only a copy is deciphered, so GFHeader keeps the stored bytes while the cipher has still
        // processed the header before the payload.
        std::array<unsigned char, 12> plain = GFHeader.Cipher;
        m_cipher->Decipher(plain.data(), plain.size());
    }
    m_crc = 0;
    // Payload transfers start right after the header.
    m_position = HeaderIndex + ContainerHeaderSize;
}

TGarbledStream::~TGarbledStream() = default;

qint64 TGarbledStream::PayloadAvailable() const
{
    return m_fileSize - (HeaderIndex + ContainerHeaderSize);
}

void TGarbledStream::Read(void *Buffer, qint64 Count)
{
    m_file->ReadAt(m_position, Buffer, Count);
    auto *p = static_cast<unsigned char *>(Buffer);
    // The CRC is taken over the deciphered plaintext, matching the CRC that Write computes before
    // enciphering.
    m_cipher->Decipher(p, size_t(Count));
    m_crc = Crc32(m_crc, p, size_t(Count));
    m_position += Count;
}

void TGarbledStream::Write(const void *Buffer, qint64 Count)
{
    // Enciphering a copy leaves the caller's buffer unchanged.
    QByteArray copy(static_cast<const char *>(Buffer), Count);
    auto *p = reinterpret_cast<unsigned char *>(copy.data());
    m_crc = Crc32(m_crc, p, size_t(Count));
    m_cipher->Encipher(p, size_t(Count));
    m_file->WriteAt(m_position, p, Count);
    m_position += Count;
}

void TGarbledStream::Close()
{
    // A second Close does nothing, so the header is written and the CRC checked only once.
    if (m_closed)
        return;
    m_closed = true;
    // The header goes in last because the CRC is known only after all payload bytes have passed
    // through Write.
    if (Garbling) {
        GFHeader.CRC32 = m_crc;
        unsigned char raw[ContainerHeaderSize];
        PutLE32(raw, GFHeader.CRC32);
        std::memcpy(raw + 4, GFHeader.Cipher.data(), 12);
        m_file->WriteAt(HeaderIndex, raw, ContainerHeaderSize);
    }
    if (m_ownFile)
        m_ownFile->Close();
    // The check runs after the owned file is closed, so a mismatch throws without leaving the file
    // open. It covers only the bytes actually read.
    if (!Garbling && m_crc != GFHeader.CRC32)
        throw EInvalidXMLFile({},
                              QStringLiteral("CRC mismatch: the file is damaged or keyed with another pass string"));
}

// ---------------------------------------------------------------------------
// Containers in memory

QByteArray SealContainer(const QByteArray &payload, const QString &password)
{
    QByteArray out(ContainerHeaderSize + payload.size(), Qt::Uninitialized);
    auto *p = reinterpret_cast<unsigned char *>(out.data());
    TPkCipher cipher(password);
    std::array<unsigned char, 12> header = RandomCipherHeader();
    cipher.Encipher(header.data(), header.size());
    // The CRC is computed from the plaintext payload before it is enciphered in place in the
    // output buffer.
    PutLE32(p, Crc32(0, payload.constData(), size_t(payload.size())));
    std::memcpy(p + 4, header.data(), 12);
    std::memcpy(p + ContainerHeaderSize, payload.constData(), size_t(payload.size()));
    cipher.Encipher(p + ContainerHeaderSize, size_t(payload.size()));
    return out;
}

QByteArray UnsealContainer(const char *data, qint64 size, const QString &password)
{
    // A 16-byte input holds a header and no payload, so it is rejected just like a shorter one.
    if (size <= ContainerHeaderSize)
        throw EInvalidXMLFile({}, QStringLiteral("container shorter than its header and one payload byte"));
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    TPkCipher cipher(password);
    std::array<unsigned char, 12> header;
    std::memcpy(header.data(), p + 4, 12);
    cipher.Decipher(header.data(), header.size());
    QByteArray payload(data + ContainerHeaderSize, size - ContainerHeaderSize);
    cipher.Decipher(reinterpret_cast<unsigned char *>(payload.data()), size_t(payload.size()));
    // A wrong pass string produces a different plaintext, so it fails here the same way damaged
    // data does.
    if (Crc32(0, payload.constData(), size_t(payload.size())) != GetLE32(p))
        throw EInvalidXMLFile({},
                              QStringLiteral("CRC mismatch: the file is damaged or keyed with another pass string"));
    return payload;
}

std::unique_ptr<XMLNode> ParsePayloadOrNone(const QByteArray &payload)
{
    try {
        // A payload that is no tree gives none rather than an error.
        return XMLNode::Parse(payload);
    } catch (const EInvalidXMLFile &) {
        return nullptr;
    } catch (const EDecompressionError &e) {
        // The CRC matched, so the compressed data was stored this way: the
        // file cannot be read, whatever the reason inside zlib.
        throw EInvalidXMLFile({}, e.detail());
    }
}

// ---------------------------------------------------------------------------
// Whole-file helpers

namespace {

std::unique_ptr<XMLNode> LoadFrom(TGarbledStream &stream, qint64 payloadSize)
{
    if (payloadSize <= 0)
        throw EInvalidXMLFile({}, QStringLiteral("container without payload"));
    QByteArray payload(payloadSize, Qt::Uninitialized);
    stream.Read(payload.data(), payloadSize);
    // Close verifies the CRC before parsing, so a damaged container throws instead of returning
    // none.
    stream.Close();
    return ParsePayloadOrNone(payload);
}

} // namespace

std::unique_ptr<XMLNode> LoadNodeFromFile(const QString &FileName, const QString &Password)
{
    TGarbledStream stream(FileName, TGarbledStream::fmOpenRead, Password, 0);
    // The container fills the file from byte 0, so all remaining bytes are payload.
    return LoadFrom(stream, stream.PayloadAvailable());
}

std::unique_ptr<XMLNode> LoadNodeFromFileAt(const QString &FileName, const QString &Password, qint64 HeaderStart,
                                            qint64 Size)
{
    TGarbledStream stream(FileName, TGarbledStream::fmOpenRead, Password, HeaderStart);
    // Size includes the header. Example: header at 100, Size 50 means 34 payload bytes; in a
    // 130-byte file only 14 are available, so it throws.
    if (Size - ContainerHeaderSize > stream.PayloadAvailable())
        throw EXMLIOError(
            {},
            QStringLiteral("container at byte %1 of %2 runs past the end of the file").arg(HeaderStart).arg(FileName));
    return LoadFrom(stream, Size - ContainerHeaderSize);
}

void SaveNodeToFile(const XMLNode &Node, const QString &FileName, const QString &Password)
{
    // The tree is serialized before the file is touched, so a failure here leaves the file as it
    // was.
    const QByteArray payload = Node.SaveToBytes();
    ReplaceFileSafely(FileName, [&](TPosixFile &file) {
        TGarbledStream stream(file, TGarbledStream::fmCreate, Password, 0);
        stream.Write(payload.constData(), payload.size());
        stream.Close();
    });
}

bool SaveNodeToFileUnlessOutOfMemory(const XMLNode &Node, const QString &FileName, const QString &Password)
{
    try {
        SaveNodeToFile(Node, FileName, Password);
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

void SaveNodeToFileAt(const XMLNode &Node, const QString &FileName, const QString &Password, qint64 HeaderStart)
{
    // fmOpenReadWrite writes into an existing file, so a missing file is reported up front.
    if (!QFileInfo::exists(FileName))
        throw EXMLIOError({}, QStringLiteral("%1 does not exist").arg(FileName));
    const QByteArray payload = Node.SaveToBytes();
    TGarbledStream stream(FileName, TGarbledStream::fmOpenReadWrite, Password, HeaderStart);
    stream.Write(payload.constData(), payload.size());
    stream.Close();
}

} // namespace korvane
