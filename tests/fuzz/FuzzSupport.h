// Shared pieces of the fuzz targets: the libFuzzer entry points, a private
// scratch folder, and the re-sealing of mutated inputs so that mutations get
// past the CRC checks to the parsers.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" {
int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
int LLVMFuzzerInitialize(int *argc, char ***argv);
/** libFuzzer's own mutator; the replay program has none and never mutates. */
size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize) __attribute__((weak));
}

namespace korvane::fuzz {

/** A folder of this process's own, created on first use and kept for the run. */
const QString &Scratch();
/** Writes @p size bytes as the whole file @p path. */
void WriteInput(const QString &path, const uint8_t *data, size_t size);

/**
 * Mutates a sealed container in place: deciphers the payload (inflating a
 * compressed one), lets libFuzzer mutate the plain text, then compresses,
 * enciphers and seals it again with a correct CRC. Returns the new size.
 */
size_t MutateContainer(uint8_t *data, size_t size, size_t maxSize, unsigned seed);

/**
 * Mutates one record of a record database (chosen by @p seed) as
 * MutateContainer does, fixing the record's size; the raw bytes now and then.
 */
size_t MutateDatabaseRecord(uint8_t *data, size_t size, size_t maxSize, unsigned seed);
/** Recomputes the CRC of every well-placed record container of a record database. */
void ResealDatabase(uint8_t *data, size_t size);
/** Puts the magic and a correct CRC into a backup. */
void ResealBackup(uint8_t *data, size_t size);

/** Stops the run with a message: a property of the target does not hold. */
[[noreturn]] void Violation(const char *what, const QString &detail);

} // namespace korvane::fuzz
