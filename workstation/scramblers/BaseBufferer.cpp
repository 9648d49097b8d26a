/*
 * Scrambles and unscrambles the fixed middle region of a foot record in place, with a key made
 * afresh from that record on each call.
 */
#include "workstation/scramblers/BaseBufferer.h"

#include "workstation/scramblers/KeyState.h"

namespace {

// The ID lies in front of the scrambled region and stays readable, so both directions derive the
// same key.
scramble::KeyState RecordKey(const unsigned char* record) {
  const unsigned char* id = record + CBaseBufferer::ID_OFFSET;
  return scramble::MakeKeyState(id, scramble::KeyTextLength(id, CBaseBufferer::ID_WIDTH),
                                CBaseBufferer::SCRAMBLED_LENGTH);
}

}  // namespace

unsigned char* CBaseBufferer::Scramble(unsigned char* record) {
  if (record == nullptr) return record;
  scramble::ScrambleRegion(record + SCRAMBLED_OFFSET, SCRAMBLED_LENGTH, RecordKey(record));
  return record;
}

unsigned char* CBaseBufferer::Unscramble(unsigned char* record) {
  if (record == nullptr) return record;
  scramble::UnscrambleRegion(record + SCRAMBLED_OFFSET, SCRAMBLED_LENGTH, RecordKey(record));
  return record;
}
