#pragma once
// Conversion of ISO G-code in millimetres into programs for controls that
// take the PIM dialect: inch coordinates, a "% <number>,MX," header, a fixed
// set-up preamble (N1 to N12 and "; end fagor preamble"), ";" comments, no
// unit or modal set-up codes, lines renumbered from N13.
//
// One implementation serves the workstation and the G-code viewer:
// MakePIMProgram is the whole conversion and PimOptions carries their
// differences. The workstation converts a sheet's block in place
// (ConvertBlockToPIM); the viewer converts loaded lines into a new block.
// The smaller operations are public because the viewer also uses the inch
// conversion alone.
//
// Text operations work on whole substrings: a replacement changes every
// occurrence anywhere in the line (G10 becomes G010); trimming removes white
// space at both ends only. Numbers are read and written independently of
// the process locale.

#include <cstddef>
#include <string_view>

#include "engine/nctext/BlockTextArray.h"
#include "mfc/MfcTypes.h"

// The words the inch pass converts.
enum class InchWords {
  // The first X, Y, Z and F of a line (either case, anywhere in it): the
  // sheet programs of the line writer hold one of each.
  FirstOfEach,
  // Every X, Y, Z, I, J, K, R and F word outside comments, so arcs and lines
  // with several words of a letter keep their shape.
  AllOutsideComments,
};

struct PimOptions {
  // Convert millimetres to inches first; a program that already selects
  // inches (G20 outside a comment) is converted without unit conversion.
  bool toInches = true;
  InchWords inchWords = InchWords::FirstOfEach;
  // Write the preamble and drop G20/G21 (else they become G70/G71).
  bool preamble = true;
  // An empty source still gives the header and the preamble (the viewer);
  // otherwise nothing is written for it (the workstation's blocks).
  bool programForEmptySource = false;
  // Preamble lines N8 and N9 end with "; causes error in simulator".
  bool simulatorRemarks = true;
};

// Appends the PIM program of the source to the destination. The result is
// true when the lines were converted from millimetres (or no inch
// conversion was asked); false when the source already selects inches, with
// "G20 found line %d" (0-based) in errors.
bool MakePIMProgram(const CBlockTextArray& source, CBlockTextArray& destination, const char* number, CString& errors,
                    const PimOptions& options = PimOptions());

// Replaces the block's G-code by its PIM program with the given program
// number ("000001"...). An empty block is left unchanged.
void ConvertBlockToPIM(CBlockTextArray& block, const char* number, CString& errors);

// Appends every line converted to inches. False as soon as a line selects
// inches (with stopAtInch; the lines before it are already appended), or at
// the end when one did; errors then reads "G20 found line %d". Lines of any
// length are converted whole.
bool ConvertNCToInches(const CBlockTextArray& source, CBlockTextArray& destination, CString& errors, bool stopAtInch,
                       InchWords words = InchWords::FirstOfEach);
// The same over the source's lines from first up to end (exclusive), so a
// long program can be converted in slices; errors names the line's index in
// the whole source.
bool ConvertNCToInches(const CBlockTextArray& source, int first, int end, CBlockTextArray& destination, CString& errors,
                       bool stopAtInch, InchWords words);

// Appends the header, the preamble (when asked) and every non-empty line in
// PIM form, numbered on from the preamble.
void ConvertNCToPIM(const CBlockTextArray& source, CBlockTextArray& destination, const char* number, bool preamble,
                    bool simulatorRemarks = true);
// ConvertNCToPIM in steps, for a conversion in slices: the header and the
// preamble (when asked), answering the number of the first program line;
// then the source's lines from first up to end (exclusive), numbered on
// from counter, which ends after the last number given.
int BeginPIMProgram(CBlockTextArray& destination, const char* number, bool preamble, bool simulatorRemarks = true);
void AppendPIMLines(const CBlockTextArray& source, int first, int end, CBlockTextArray& destination, int& counter,
                    bool preamble);

// Appends the twelve numbered preamble lines and the closing comment; the
// counter ends 12 higher.
void AddFagorPreamble(CBlockTextArray& destination, int& counter, bool simulatorRemarks = true);

// Every "G1" of the line becomes "G01"; answers "N<number> <line>".
CString NumberPIMLine(CString& line, int number);

// With preamble, removes every G20 and G21 (else they become G70 and G71);
// then removes every G50, G49, M48, G90, G80 and G40, and trims.
void RemoveUnitAndModalCodes(CString& line, bool preamble);

// A line holding the marker keeps its comment; any other loses its first one.
void ConvertNCComment(CString& line, std::string_view marker = "**");

// Deletes the first "(" up to the first ")" (or the end when there is none)
// and trims; false when the line has no "(". A ")" before the "(" deletes
// nothing.
bool DeleteNCComment(CString& line);

// Whether the line, its first comment deleted, holds "G20" (or "G21").
bool HasG20OutsideComment(CString line);
bool HasG21OutsideComment(CString line);

// Leading characters that are digits, "." or "-".
std::size_t NumericPrefixLength(std::string_view text);

// Replaces the number at the position by its value in inches ("%3.3f").
void ConvertWordToInches(std::size_t position, CString& line);

// Every X, Y, Z, I, J, K, R and F word (either case) whose letter lies
// outside "( ... )" comments (an unclosed "(" runs to the end of the line)
// and before a ";" outside them, and is followed by a digit, "." or "-",
// gets its number in inches ("%3.3f").
void ConvertAllWordsToInches(CString& line);
