#pragma once

// Small PDF files that our reader cannot count, in the ways common files meet it. Each holds
// pages of 200 x 100 points, page i filled with the colour fills[i] (red, green and blue from 0
// to 1), in objects: 1 catalog, 2 page tree, 3.. pages, then their contents.

#include <array>
#include <functional>
#include <string>
#include <vector>

using TFill = std::array<double, 3>;

// The data of a stream encoded for a filter.
std::string AsciiHexEncoded(const std::string& data);
std::string RunLengthEncoded(const std::string& data);
std::string FlateEncoded(const std::string& data);

// The catalog, the page tree and the pages in one object stream whose data `encode` makes from
// the objects and whose /Filter is `filters` (empty: none), with a cross-reference stream.
std::string ObjectStreamPdf(const std::vector<TFill>& fills, const std::string& filters,
                            const std::function<std::string(const std::string&)>& encode);

// A file of plain objects whose encryption dictionary names no handler of the standard (/V 99):
// nothing in it is encrypted.
std::string UnknownHandlerPdf(const std::vector<TFill>& fills);

// ObjectStreamPdf without a filter, whose cross-reference stream says /Size 2 where it lists an
// entry for every object: the page tree and the pages lie past its /Size.
std::string SizeShortOfEntriesPdf(const std::vector<TFill>& fills);

// A file of plain objects whose contents are encrypted with RC4 under a 40-bit key by the
// revision 3 algorithms (/V 2 /R 3 /Length 40), with an empty user password: a valid file that
// common readers open, whose key length our reader takes for revision 2.
std::string FortyBitRevision3Pdf(const std::vector<TFill>& fills);
