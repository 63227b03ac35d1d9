// Crunched images: pictures kept as run-length and colour-code byte streams, and the two
// decoders that expand them straight into screen memory, one with literal colour codes and
// one that looks every colour code up in RemapTable first.
#pragma once

#include <cstdint>

namespace cfg {

// The stream codes. A byte of 28 or more is a literal character in the current attribute.
constexpr uint8_t kCodeForeground = 0;   // 0-15: foreground (intensity included) = byte
constexpr uint8_t kCodeBackground = 16;  // 16-23: background = byte - 16
constexpr uint8_t kCodeNewLine = 24;     // down one row, back to the first line's column
constexpr uint8_t kCodeSpaceRun = 25;    // 25, n: n + 1 spaces
constexpr uint8_t kCodeCharRun = 26;     // 26, n, c: n + 1 copies of c
constexpr uint8_t kCodeBlink = 27;       // toggles the blink bit

// A stored picture: its stream, the stream's length in bytes (argument bytes included; the
// stream has no terminator) and the cell (column, row from 1) where its first line starts.
struct CrunchedImage {
  const uint8_t* bytes;
  uint16_t length;
  int column;
  int row;
};

// Entries 0-15 serve the foreground codes, 16-23 the background codes of a mapped image;
// SetRemap also writes 24-31, which nothing reads. Colour slot k (0-7) is the pair k, 16 + k.
extern uint8_t RemapTable[32];

// Both decoders start each decode at attribute 00h with the output and the row start at
// destination, a cell address inside VideoBuffer. They read no byte past length and write
// no byte outside the 4000 bytes of screen memory, whatever they are given:
// - decoding goes on while bytes remain; a run whose argument bytes do not fit in the
//   remaining length ends the decode without writing;
// - a line is not clipped at the right edge (it runs into the next row, as on the PC), but a
//   cell that falls outside the screen, above or below it, is dropped;
// - with no screen memory chosen yet (VideoBuffer null) nothing is drawn.
void Uncrunch(const uint8_t* image, uint8_t* destination, uint16_t length);
// As Uncrunch, but each byte 0-23 is first replaced by remapTable[byte], which then acts as
// that code: a value below 16 sets the foreground, 16-23 the background (SetRemap writes no
// other values; a larger one acts as that byte of a stream would). A null table gives the
// literal codes of Uncrunch.
void UncrunchMapped(const uint8_t* image, uint8_t* destination, uint16_t length,
                    const uint8_t* remapTable);

// Slot 0-15 of RemapTable shows attribute's foreground (intensity included) for foreground
// code slot and its background for background code 16 + slot; the blink bit is dropped.
// A slot of 16 or more has no pair of entries in the table and is ignored.
void SetRemap(uint16_t slot, uint8_t attribute);

}  // namespace cfg
