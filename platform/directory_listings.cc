#include "platform/directory_listings.h"

#include <dirent.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>

#include "base/ascii.h"

// note [listing budget]: the listings of a run share 64 directories, 32768
// names and 384 KiB of name bytes, about half a MiB with the index, so that
// KORVA's memory stays bounded whatever it reads. A directory that does not
// fit beside those kept empties the listings, and is kept the next time it
// is read; one too large for the whole budget is read again for each name,
// as it would be without listings, and leaves the others kept.

// note [asking or reading]: a name not there as written is found in any
// letter case either from the directory's entries, or by asking the file
// system for each letter-case variant of it, one lstat each, in ascending
// byte order (upper case before lower), so that the first found is the
// smallest match, as from the entries. Reading costs in proportion to the
// directory, about one microsecond for each 150 bytes of its size on disk,
// which grows with its entries on the common file systems; asking costs
// about a microsecond for each of the 2^letters variants. So a directory at
// least kBytesPerVariant times the variants is asked: in a folder of
// thousands of screens, KORVA finds S1234.SRC in 16 looks instead of
// reading 4,000 names each run. A run that looks for more names than a
// few, as korvacheck does for each screen's display file, reads the
// directory once after them. A directory that cannot be read is never
// asked, so that what is found does not depend on the way.

namespace {

size_t g_directories_read = 0;

constexpr off_t kBytesPerVariant = 128;
constexpr size_t kMaxAskedLetters = 16;

// Whether asking for each letter-case variant of part[0, n) costs less
// than reading `dir`.
bool AskingIsCheaper(const char* dir, const char* part, size_t n) {
  size_t letters = 0;
  for (size_t i = 0; i < n; ++i)
    if (IsLetter(part[i])) ++letters;
  struct stat st;
  return letters <= kMaxAskedLetters && stat(dir, &st) == 0 &&
         st.st_size / kBytesPerVariant >= (off_t{1} << letters) && access(dir, R_OK) == 0;
}

// Asks for the letter-case variants of part[0, n) in `dir`, smallest first,
// and writes the first found over the part.
bool AskForVariants(const char* dir, char* part, size_t n) {
  char path[DirectoryListings::kMaxDir + NAME_MAX + 2];
  size_t at = strcmp(dir, ".") == 0 ? 0 : strlen(dir);
  memcpy(path, dir, at);
  memcpy(path + at, part, n);
  path[at + n] = '\0';
  char* name = path + at;
  size_t letters[kMaxAskedLetters];
  size_t count = 0;
  for (size_t i = 0; i < n; ++i)
    if (IsLetter(part[i])) letters[count++] = i;
  // Bit count - 1 - j of `variant` says whether the j-th letter is lower
  // case: counting up gives the variants in ascending byte order.
  for (uint32_t variant = 0; variant < (uint32_t{1} << count); ++variant) {
    for (size_t j = 0; j < count; ++j) {
      char upper = UpperCaseByte(part[letters[j]]);
      bool lower = (variant >> (count - 1 - j)) & 1;
      name[letters[j]] = lower ? static_cast<char>(upper - 'A' + 'a') : upper;
    }
    struct stat st;
    if (lstat(path, &st) == 0) {
      memcpy(part, name, n);
      return true;
    }
  }
  return false;
}

// Opens `dir` for reading its entries, counted.
DIR* OpenDirectory(const char* dir) {
  ++g_directories_read;
  return opendir(dir);
}

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The order of a listing: by the upper-cased name, and among names that are
// equal so, by the name's own bytes, so that the first match is the smallest.
int CompareUpperCase(const char* a, size_t a_len, const char* b, size_t b_len) {
  size_t n = std::min(a_len, b_len);
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(UpperCaseByte(a[i]));
    unsigned char y = static_cast<unsigned char>(UpperCaseByte(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a_len < b_len ? -1 : a_len > b_len ? 1 : 0;
}

// The smallest of the entries that match part[0, n), as they come.
class BestMatch {
 public:
  BestMatch(const char* part, size_t n) : part_(part), n_(n) {}
  void Offer(const char* name, size_t len) {
    if (len != n_ || !SameIgnoringCase({name, n_}, {part_, n_})) return;
    if (!found_ || memcmp(name, best_, n_) < 0) memcpy(best_, name, n_);
    found_ = true;
  }
  // Writes the match over the part; false when there is none.
  bool WriteOver(char* part) const {
    if (found_) memcpy(part, best_, n_);
    return found_;
  }

 private:
  const char* part_;
  size_t n_;
  char best_[NAME_MAX + 1];
  bool found_ = false;
};

}  // namespace

bool MatchInDirectory(const char* dir, char* part, size_t n) {
  DIR* d = OpenDirectory(dir);
  if (!d) return false;
  BestMatch best(part, n);
  while (struct dirent* entry = readdir(d)) best.Offer(entry->d_name, strlen(entry->d_name));
  closedir(d);
  return best.WriteOver(part);
}

size_t DirectoriesReadSoFar() { return g_directories_read; }

bool DirectoryListings::Match(const char* dir, char* part, size_t n) {
  if (n > NAME_MAX) return false;  // no entry has so long a name
  if (strlen(dir) >= kMaxDir) {
    ++reads_;
    return MatchInDirectory(dir, part, n);
  }
  Listing* listing = nullptr;
  for (int i = 0; i < listing_count_ && !listing; ++i)
    if (strcmp(listings_[i].dir, dir) == 0) listing = &listings_[i];
  if (!listing && asked_ < kAskedBeforeReading && AskingIsCheaper(dir, part, n)) {
    ++asked_;
    return AskForVariants(dir, part, n);
  }
  if (!listing) return ReadAndMatch(dir, part, n);
  if (!listing->whole) {
    ++reads_;
    return MatchInDirectory(dir, part, n);
  }
  if (!listing->sorted && listing->scans < kScansBeforeSorting) {
    ++listing->scans;
    BestMatch best(part, n);
    for (uint32_t i = listing->first; i < listing->first + listing->count; ++i) {
      const char* name = names_ + entries_[i];
      best.Offer(name, strlen(name));
    }
    return best.WriteOver(part);
  }
  if (!listing->sorted) Sort(listing);
  const uint32_t* begin = entries_ + listing->first;
  const uint32_t* end = begin + listing->count;
  const uint32_t* at = std::lower_bound(begin, end, part, [&](uint32_t entry, const char* key) {
    const char* name = names_ + entry;
    return CompareUpperCase(name, strlen(name), key, n) < 0;
  });
  if (at == end) return false;
  const char* name = names_ + *at;
  if (strlen(name) != n || !SameIgnoringCase({name, n}, {part, n})) return false;
  memcpy(part, name, n);
  return true;
}

bool DirectoryListings::ReadAndMatch(const char* dir, char* part, size_t n) {
  ++reads_;
  BestMatch best(part, n);
  DIR* d = OpenDirectory(dir);
  bool fits = listing_count_ < kListings;
  uint32_t first = entries_used_;
  uint32_t names_before = names_used_;
  size_t entries = 0, bytes = 0;  // what the whole directory takes
  while (struct dirent* entry = d ? readdir(d) : nullptr) {
    size_t len = strlen(entry->d_name);
    best.Offer(entry->d_name, len);
    if (IsDotOrDotDot(entry->d_name)) continue;
    ++entries;
    bytes += len + 1;
    if (!fits) continue;
    if (entries_used_ == kEntries || names_used_ + len + 1 > kNameBytes) {
      fits = false;
      continue;
    }
    entries_[entries_used_++] = names_used_;
    memcpy(names_ + names_used_, entry->d_name, len + 1);
    names_used_ += static_cast<uint32_t>(len + 1);
  }
  if (d) closedir(d);
  if (!fits) {
    entries_used_ = first;
    names_used_ = names_before;
    // One that fits into the whole budget makes room for itself, and is kept
    // the next time; one too large for it is read each time.
    if (entries <= kEntries && bytes <= kNameBytes) {
      Clear();
      return best.WriteOver(part);
    }
    if (listing_count_ == kListings) Clear();
    first = entries_used_;
  }
  // A directory that cannot be read is kept as an empty one.
  Listing& listing = listings_[listing_count_++];
  memcpy(listing.dir, dir, strlen(dir) + 1);
  listing.first = first;
  listing.count = entries_used_ - first;
  listing.whole = fits;
  listing.sorted = false;
  listing.scans = 0;
  return best.WriteOver(part);
}

void DirectoryListings::Sort(Listing* listing) {
  uint32_t* begin = entries_ + listing->first;
  std::sort(begin, begin + listing->count, [this](uint32_t a, uint32_t b) {
    const char* x = names_ + a;
    const char* y = names_ + b;
    size_t x_len = strlen(x), y_len = strlen(y);
    int order = CompareUpperCase(x, x_len, y, y_len);
    return order != 0 ? order < 0 : memcmp(x, y, x_len) < 0;
  });
  listing->sorted = true;
}

void DirectoryListings::Clear() {
  listing_count_ = 0;
  entries_used_ = 0;
  names_used_ = 0;
}

DirectoryListings* RunListings::Get() {
  if (!listings_ && !failed_) {
    listings_.reset(new (std::nothrow) DirectoryListings);
    failed_ = !listings_;
  }
  return listings_.get();
}
