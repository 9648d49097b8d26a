#pragma once
// The texts the G-code job writes into programs and reports, exactly as the
// system shows them, under the string-table numbers the workstation gives
// them. Formats are checked against their arguments at compile time.

namespace jobtext {

// 214: the fast feed is not above the slow feed.
inline constexpr char kSuspiciousFeedRates[] =
    "Suspicious feed rates:  Slow Feed @ %3.4f mm/second is faster than Fast Feed @ %3.4f mm/second\n";
// 215: an X or Y zero beyond 200 mm.
inline constexpr char kSuspiciousOffset[] = "Suspicious total %s offset of %3.4f\n";
// 216: the sheet top above the maximum Z.
inline constexpr char kSuspiciousConstraints[] =
    "Suspicious %s constraints:  Sheet Top @ %3.4f is greater than Maximum Z @ %3.4f\n";

// Comments of the programs.
inline constexpr char kContourPathComment[] = " ** contour path for %s %s **";
inline constexpr char kTrimPathComment[] = " ** trim path for %s %s **";
inline constexpr char kStartingTrimRun[] = "** starting trim pass run **";
inline constexpr char kLeft[] = "LEFT";
inline constexpr char kRight[] = "RIGHT";

// The feed line before a trim approach: line number, trim feed.
inline constexpr char kFeedLine[] = "N%u F%3.2f";
// A merged line: line number, the line without its own number.
inline constexpr char kRenumberedLine[] = "N%lu %s";

// A tile whose item has no foot record cannot be milled.
inline constexpr char kTileWithoutFoot[] = "%s: an item without a foot record cannot be milled";

}  // namespace jobtext
