// SPDX-License-Identifier: ISC
#include "case_file.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace cases {
namespace {

// Turns the text of a case file into rows, each a list of columns holding byte-string fields, and
// renders bytes readably for test messages. A logical line is joined from its continued lines,
// then handled as an include, a define or a row, whose text is split into columns, then fields,
// then quoted pieces and bare words. One parser object carries the defined names, the current
// position and the first fault through nested includes. Parsing goes on after a fault, so callers
// must look at the error before they trust the rows.
std::string contents_of(const std::string& path, bool& read) {
  std::ifstream in(path, std::ios::binary);
  read = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The error names that a row may write for their numbers: those of <cerrno>
// (but the ones the language has deprecated). The numbers are this build's,
// and the reader is built by the compiler that builds the programs it is
// given to test, for their processor: a program reports its system's own
// number (EMSGSIZE is 90 on most Linux processors, 97 on MIPS), and the
// target's <cerrno> at build time is the one source that knows it, wherever
// the runner itself runs.
struct ErrorName {
  std::string_view name;
  int number;
};
constexpr ErrorName error_names[] = {
    {"E2BIG", E2BIG},
    {"EACCES", EACCES},
    {"EADDRINUSE", EADDRINUSE},
    {"EADDRNOTAVAIL", EADDRNOTAVAIL},
    {"EAFNOSUPPORT", EAFNOSUPPORT},
    {"EAGAIN", EAGAIN},
    {"EALREADY", EALREADY},
    {"EBADF", EBADF},
    {"EBADMSG", EBADMSG},
    {"EBUSY", EBUSY},
    {"ECANCELED", ECANCELED},
    {"ECHILD", ECHILD},
    {"ECONNABORTED", ECONNABORTED},
    {"ECONNREFUSED", ECONNREFUSED},
    {"ECONNRESET", ECONNRESET},
    {"EDEADLK", EDEADLK},
    {"EDESTADDRREQ", EDESTADDRREQ},
    {"EDOM", EDOM},
    {"EEXIST", EEXIST},
    {"EFAULT", EFAULT},
    {"EFBIG", EFBIG},
    {"EHOSTUNREACH", EHOSTUNREACH},
    {"EIDRM", EIDRM},
    {"EILSEQ", EILSEQ},
    {"EINPROGRESS", EINPROGRESS},
    {"EINTR", EINTR},
    {"EINVAL", EINVAL},
    {"EIO", EIO},
    {"EISCONN", EISCONN},
    {"EISDIR", EISDIR},
    {"ELOOP", ELOOP},
    {"EMFILE", EMFILE},
    {"EMLINK", EMLINK},
    {"EMSGSIZE", EMSGSIZE},
    {"ENAMETOOLONG", ENAMETOOLONG},
    {"ENETDOWN", ENETDOWN},
    {"ENETRESET", ENETRESET},
    {"ENETUNREACH", ENETUNREACH},
    {"ENFILE", ENFILE},
    {"ENOBUFS", ENOBUFS},
    {"ENODEV", ENODEV},
    {"ENOENT", ENOENT},
    {"ENOEXEC", ENOEXEC},
    {"ENOLCK", ENOLCK},
    {"ENOLINK", ENOLINK},
    {"ENOMEM", ENOMEM},
    {"ENOMSG", ENOMSG},
    {"ENOPROTOOPT", ENOPROTOOPT},
    {"ENOSPC", ENOSPC},
    {"ENOSYS", ENOSYS},
    {"ENOTCONN", ENOTCONN},
    {"ENOTDIR", ENOTDIR},
    {"ENOTEMPTY", ENOTEMPTY},
    {"ENOTRECOVERABLE", ENOTRECOVERABLE},
    {"ENOTSOCK", ENOTSOCK},
    {"ENOTSUP", ENOTSUP},
    {"ENOTTY", ENOTTY},
    {"ENXIO", ENXIO},
    {"EOPNOTSUPP", EOPNOTSUPP},
    {"EOVERFLOW", EOVERFLOW},
    {"EOWNERDEAD", EOWNERDEAD},
    {"EPERM", EPERM},
    {"EPIPE", EPIPE},
    {"EPROTO", EPROTO},
    {"EPROTONOSUPPORT", EPROTONOSUPPORT},
    {"EPROTOTYPE", EPROTOTYPE},
    {"ERANGE", ERANGE},
    {"EROFS", EROFS},
    {"ESPIPE", ESPIPE},
    {"ESRCH", ESRCH},
    {"ETIMEDOUT", ETIMEDOUT},
    {"ETXTBSY", ETXTBSY},
    {"EWOULDBLOCK", EWOULDBLOCK},
    {"EXDEV", EXDEV},
};

// Whether a word has the form of an error's name: E and capitals or digits.
bool looks_like_error_name(std::string_view word) {
  return word.size() > 1 && word[0] == 'E' && std::all_of(word.begin() + 1, word.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

// What a define names: its bytes, the defines inside them, and where it stands.
struct Define {
  std::string bytes;
  std::vector<Origin> inner;  // at their places in bytes
  std::string file;
  int line;
};

// The bytes of a field, and the defines they came from.
struct Field {
  std::string bytes;
  std::vector<Origin> origins;
};

// The origins of source, moved by offset, added to into.
void add_moved(std::vector<Origin>& into, const std::vector<Origin>& source, std::size_t offset) {
  for (const Origin& o : source) into.push_back({o.begin + offset, o.end + offset, o.name, o.file, o.line});
}

// The name a heading gives its rows: the words of its first clause (up to a
// '.', ';' or ':' before a blank, a '(', or a ',' behind three words), at
// most eight, joined by '_'; an apostrophe is dropped, and every other byte
// but letters and digits parts words.
std::string heading_name(std::string_view heading) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < heading.size(); ++i) {
    const char c = heading[i];
    const bool before_blank = i + 1 == heading.size() || heading[i + 1] == ' ' || heading[i + 1] == '\t';
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      words.back() += c;
      continue;
    }
    if (c == '\'') continue;
    if (!words.back().empty()) words.emplace_back();
    if (c == '(' || ((c == '.' || c == ';' || c == ':') && before_blank) ||
        (c == ',' && before_blank && words.size() > 3))
      break;
  }
  if (words.back().empty()) words.pop_back();
  std::string name;
  for (std::size_t i = 0; i < words.size() && i < 8; ++i) name += (i == 0 ? "" : "_") + words[i];
  return name;
}

struct Parser {
  std::map<std::string, Define, std::less<>> names;
  std::string error;
  int line = 0;
  std::string directory;  // where an include is looked for; "" for a text
  std::string file;       // the file being read, which its rows stand in
  int include_depth = 0;
  // The comment lines read since the last blank line, which head the next
  // row; the current heading's name; how many rows of each name the file has.
  std::string comment;
  std::string heading;
  std::map<std::string, int> named;

  // Keeps the first fault and drops later ones, which are often consequences of it. Since parsing
  // does not stop here, callers must still leave the index and their result in a state that lets
  // the loop go on.
  void fault(const std::string& what) {
    if (error.empty()) error = "line " + std::to_string(line) + ": " + what;
  }

  static bool is_blank(char c) { return c == ' ' || c == '\t'; }

  static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads a quoted piece at text[i] == '"', with its repetition; moves i past it.
  std::string quoted_piece(std::string_view text, std::size_t& i) {
    std::string bytes;
    ++i;
    while (i < text.size() && text[i] != '"') {
      char c = text[i++];
      if (c == '\\' && i < text.size()) {
        const char e = text[i++];
        switch (e) {
          case 'r':
            c = '\r';
            break;
          case 'n':
            c = '\n';
            break;
          case 't':
            c = '\t';
            break;
          // Takes exactly two digits, so in "\x41B" the escape yields the byte 0x41 and the B
          // stays an ordinary character. This matches what escaped() writes.
          case 'x': {
            const int high = i < text.size() ? hex_digit(text[i]) : -1;
            const int low = i + 1 < text.size() ? hex_digit(text[i + 1]) : -1;
            if (high < 0 || low < 0) fault("\\x needs two hexadecimal digits");
            c = static_cast<char>((high << 4) | (low & 0xF));
            i += 2;
            break;
          }
          case '\\':
          case '"':
          case '|':
            c = e;
            break;
          default:
            fault(std::string("unknown escape \\") + e);
        }
      }
      bytes += c;
    }
    if (i == text.size()) fault("unterminated quote");
    ++i;
    // The count must touch the closing quote: "ab"*3 is the single field ababab, while "ab" *3,
    // with a blank, reaches repeat_last_field and gives three fields. A count of 0 leaves an empty
    // string.
    if (i < text.size() && text[i] == '*') {
      ++i;
      const std::size_t n = count(text, i);
      std::string repeated;
      repeated.reserve(bytes.size() * n);
      for (std::size_t k = 0; k < n; ++k) repeated += bytes;
      bytes = std::move(repeated);
    }
    return bytes;
  }

  // A bare word, added to field: a defined name, NAME*N for N copies of
  // it, or else itself.
  void word_piece(std::string_view word, Field& field) {
    const std::size_t star = word.find('*');
    std::size_t copies = 1;
    auto define = names.find(word);
    if (star != std::string_view::npos && names.contains(word.substr(0, star))) {
      std::size_t i = star + 1;
      copies = count(word, i);
      if (i != word.size()) fault("'*' needs a count");
      define = names.find(word.substr(0, star));
    }
    if (define != names.end()) {
      for (std::size_t k = 0; k < copies; ++k) {
        const std::size_t at = field.bytes.size();
        const Define& d = define->second;
        field.origins.push_back({at, at + d.bytes.size(), define->first, d.file, d.line});
        add_moved(field.origins, d.inner, at);
        field.bytes += d.bytes;
      }
      return;
    }
    const std::size_t colon = word.find(':');
    if (looks_like_error_name(word.substr(0, colon))) {
      field.bytes += error_number(word.substr(0, colon), word, colon);
      return;
    }
    field.bytes += word;
  }

  // ENAME, or ENAME:W: the number of the error in decimal, at least W digits
  // long with zeros in front (the run-time error report's three).
  std::string error_number(std::string_view name, std::string_view word, std::size_t colon) {
    const auto* const known = std::find_if(std::begin(error_names), std::end(error_names),
                                           [name](const ErrorName& e) { return e.name == name; });
    if (known == std::end(error_names)) {
      fault("no error named " + std::string(name) + " in <cerrno>");
      return std::string(word);
    }
    std::string digits = std::to_string(known->number);
    if (colon == std::string_view::npos) return digits;
    std::size_t i = colon + 1;
    std::size_t end = i;
    while (end < word.size() && word[end] >= '0' && word[end] <= '9') ++end;
    if (end == i || end != word.size()) {
      fault("'" + std::string(word) + "': an error name's ':' needs a count of digits");
      return digits;
    }
    const std::size_t width = std::stoul(std::string(word.substr(i)));
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
  }

  // Reads a count at text[i], the digits behind a '*'; moves i past them.
  std::size_t count(std::string_view text, std::size_t& i) {
    std::size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == i) {
      fault("'*' needs a count");
      // Falls back to one copy, leaving i where it was, so the caller can carry on after the
      // fault.
      return 1;
    }
    const std::size_t n = std::stoul(std::string(text.substr(i, end - i)));
    i = end;
    return n;
  }

  // A field "*N" at text[i]: the field before it, N times in all.
  void repeat_last_field(std::string_view text, std::size_t& i, std::vector<Field>& fields) {
    ++i;
    const std::size_t n = count(text, i);
    if (fields.empty()) return fault("'*' needs a field before it");
    if (n == 0) return fields.pop_back();
    fields.resize(fields.size() + n - 1, fields.back());
  }

  // Splits one logical line into columns of fields.
  std::vector<std::vector<Field>> columns(std::string_view text) {
    std::vector<std::vector<Field>> result(1);
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (is_blank(c)) {
        ++i;
        continue;
      }
      if (c == '#') break;
      if (c == '|') {
        result.emplace_back();
        ++i;
        continue;
      }
      if (c == '*') {
        repeat_last_field(text, i, result.back());
        continue;
      }
      Field field;
      while (i < text.size() && !is_blank(text[i]) && text[i] != '|' && text[i] != '#') {
        if (text[i] == '"') {
          field.bytes += quoted_piece(text, i);
          continue;
        }
        std::size_t end = i;
        while (end < text.size() && !is_blank(text[end]) && text[end] != '|' && text[end] != '#' && text[end] != '"')
          ++end;
        word_piece(text.substr(i, end - i), field);
        i = end;
      }
      result.back().push_back(std::move(field));
    }
    return result;
  }

  // include "FILE": the defines and rows of FILE, beside the including file,
  // as if they stood here.
  void include(std::string_view rest, std::vector<Row>& rows) {
    const std::vector<std::vector<Field>> cols = columns(rest);
    if (cols.size() != 1 || cols[0].size() != 1) return fault("include needs one file name");
    if (directory.empty()) return fault("include needs a case file to be beside");
    if (include_depth == 8) return fault("includes nested too deep");
    const std::string& name = cols[0][0].bytes;
    const std::string path = std::filesystem::path(directory + name).lexically_normal().generic_string();
    bool read = false;
    const std::string text = contents_of(path, read);
    if (!read) return fault("cannot read " + path);
    const int at = line;
    ++include_depth;
    std::string inner_error;
    std::swap(error, inner_error);
    // While FILE is read, its rows stand in it, under its own headings, and
    // what it includes lies beside it.
    std::string including = path;
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    std::string outer_heading;
    std::map<std::string, int> outer_named;
    comment.clear();
    std::swap(file, including);
    std::swap(directory, folder);
    std::swap(heading, outer_heading);
    std::swap(named, outer_named);
    parse(text, rows);
    std::swap(named, outer_named);
    std::swap(heading, outer_heading);
    std::swap(directory, folder);
    std::swap(file, including);
    std::swap(error, inner_error);
    comment.clear();
    --include_depth;
    line = at;
    if (!inner_error.empty()) fault(name + ": " + inner_error);
  }

  void logical_line(std::string_view text, int first_line, std::vector<Row>& rows) {
    line = first_line;
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    if (start == text.size()) return comment.clear();
    if (text[start] == '#') {
      comment += ' ';
      comment += text.substr(start + 1);
      return;
    }
    if (text.substr(start).starts_with("include ")) return include(text.substr(start + 8), rows);
    if (text.substr(start).starts_with("define ")) {
      const std::string_view definition = text.substr(start + 7);
      const std::size_t equals = definition.find('=');
      if (equals == std::string_view::npos) return fault("define needs '='");
      std::string_view name = definition.substr(0, equals);
      while (!name.empty() && is_blank(name.back())) name.remove_suffix(1);
      while (!name.empty() && is_blank(name.front())) name.remove_prefix(1);
      Define define{"", {}, file, first_line};
      for (const std::vector<Field>& fields : columns(definition.substr(equals + 1)))
        for (const Field& field : fields) {
          add_moved(define.inner, field.origins, define.bytes.size());
          define.bytes += field.bytes;
        }
      // A name stands for one text: a second define would let a stale copy,
      // behind an include or above the row, silently win.
      if (!names.emplace(std::string(name), std::move(define)).second)
        return fault("'" + std::string(name) + "' is defined twice");
      return;
    }
    Row row{file, first_line, {}, {}, ""};
    for (std::vector<Field>& fields : columns(text)) {
      Fields& bytes = row.columns.emplace_back();
      std::vector<Origin>& origins = row.origins.emplace_back();
      std::size_t at = 0;
      for (Field& field : fields) {
        add_moved(origins, field.origins, at);
        at += field.bytes.size();
        bytes.push_back(std::move(field.bytes));
      }
    }
    if (!comment.empty()) heading = heading_name(comment);
    comment.clear();
    const std::string stem = heading.empty() ? "row" : heading;
    row.name = stem + "/" + std::to_string(++named[stem]);
    rows.push_back(std::move(row));
  }

  // The text's lines, each joined with those that a '\' at its end carries on.
  void parse(std::string_view text, std::vector<Row>& rows) {
    std::string logical;
    int first_line = 0;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view physical = text.substr(start, end - start);
      start = end + 1;
      ++number;
      // A row is numbered by the first of its physical lines; a pending continuation leaves
      // logical non-empty, so the number holds while more lines are joined.
      if (logical.empty()) first_line = number;
      if (!physical.empty() && physical.back() == '\\') {
        logical.append(physical.substr(0, physical.size() - 1));
        // The blank keeps words on either side of the break apart. Inside quotes it becomes part
        // of the bytes, and it also keeps logical non-empty when the line was a lone backslash.
        logical += ' ';
        continue;
      }
      logical.append(physical);
      logical_line(logical, first_line, rows);
      logical.clear();
    }
    // Reached with text when the last line ends in a backslash and nothing follows to complete it.
    if (!logical.empty()) logical_line(logical, first_line, rows);
  }
};

}  // namespace

std::string Row::joined(std::size_t i) const {
  std::string bytes;
  if (i < columns.size())
    for (const std::string& field : columns[i]) bytes += field;
  return bytes;
}

Fields Row::fields(std::size_t i) const { return i < columns.size() ? columns[i] : Fields{}; }

std::string Row::at() const { return file + ":" + std::to_string(line); }

std::string Row::table() const {
  const std::string base = file.substr(file.find_last_of('/') + 1);
  return base.substr(0, base.find('.'));
}

std::vector<Origin> Row::defines_at(std::size_t i, std::size_t at) const {
  std::vector<Origin> found;
  if (i >= origins.size()) return found;
  const std::size_t size = joined(i).size();
  for (const Origin& o : origins[i])
    if ((o.begin <= at && at < o.end) || (at == size && o.end == size && o.begin < o.end)) found.push_back(o);
  // Origins list an outer define before those inside it; the innermost,
  // the one line to change, comes first here.
  std::reverse(found.begin(), found.end());
  return found;
}

// The directory is put directly before an included name, so it must end in a slash. An empty one
// makes every include a fault.
CaseFile parse_cases(std::string_view text, const std::string& directory, const std::string& name) {
  Parser parser;
  parser.directory = directory;
  parser.file = name;
  CaseFile file;
  parser.parse(text, file.rows);
  file.error = parser.error;
  return file;
}

CaseFile read_case_file(const std::string& path) {
  bool read = false;
  const std::string text = contents_of(path, read);
  if (!read) return {{}, "cannot read " + path};
  const std::size_t slash = path.find_last_of('/');
  // A path without a slash gets "./" rather than an empty directory, which would forbid includes.
  CaseFile file = parse_cases(text, slash == std::string::npos ? "./" : path.substr(0, slash + 1), path);
  if (!file.error.empty()) file.error = path + ": " + file.error;
  return file;
}

std::string escaped(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    // Plain char may be signed; the unsigned copy keeps bytes from 128 up positive for the range
    // test and for indexing the digits, so 0xE9 comes out as \xE9.
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      default:
        if (b < 32 || b > 126) {
          out += "\\x";
          out += "0123456789ABCDEF"[b >> 4];
          out += "0123456789ABCDEF"[b & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::size_t first_difference(std::string_view got, std::string_view expected) {
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  return at == got.size() && at == expected.size() ? std::string_view::npos : at;
}

std::string difference(std::string_view got, std::string_view expected) {
  const std::size_t at = first_difference(got, expected);
  if (at == std::string_view::npos) return "";
  // A little of what agrees, to find the place by, and more of what follows.
  constexpr std::size_t before = 16;
  constexpr std::size_t after = 32;
  const std::size_t from = at > before ? at - before : 0;
  auto window = [&](std::string_view side) {
    std::string shown = from > 0 ? "..." : "";
    shown += escaped(side.substr(from, at - from + after));
    if (side.size() > at + after) shown += "...";
    return shown + " (" + std::to_string(side.size()) + " bytes)";
  };
  return "from byte " + std::to_string(at) + ", got " + window(got) + ", expected " + window(expected);
}

}  // namespace cases
