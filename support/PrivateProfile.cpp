#include "support/PrivateProfile.h"
#include "support/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>
#include <utility>
#include <vector>

namespace profile {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& text, std::size_t from, std::size_t to) {
    while (from < to && isBlank(text[from])) ++from;
    while (to > from && isBlank(text[to - 1])) --to;
    return text.substr(from, to - from);
}

bool sameIgnoringCase(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// One line of the file: its bytes without the line end, and where the whole
// line (line end included) lies in the file's text.
struct Line {
    std::size_t begin;
    std::size_t contentEnd;   // before the LF (and a CR in front of it stays inside)
    std::size_t end;          // after the LF, or the file's end
};

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lf = text.find('\n', at);
        if (lf == std::string::npos) {
            lines.push_back({at, text.size(), text.size()});
            break;
        }
        lines.push_back({at, lf, lf + 1});
        at = lf + 1;
    }
    return lines;
}

// The section name when the line is "[name]" (blanks around both ignored).
bool sectionName(const std::string& text, const Line& line, std::string* name) {
    std::size_t from = line.begin;
    while (from < line.contentEnd && isBlank(text[from])) ++from;
    if (from == line.contentEnd || text[from] != '[') return false;
    const std::size_t close = text.find(']', from + 1);
    if (close == std::string::npos || close >= line.contentEnd) return false;
    *name = trimmed(text, from + 1, close);
    return true;
}

// For a "key=value" line: the key and the position of its '='.
bool keyOf(const std::string& text, const Line& line, std::string* key, std::size_t* equals) {
    const std::size_t eq = text.find('=', line.begin);
    if (eq == std::string::npos || eq >= line.contentEnd) return false;
    *key = trimmed(text, line.begin, eq);
    *equals = eq;
    return true;
}

struct Found {
    bool section = false;
    std::size_t sectionLine = 0;    // index of the "[section]" line
    std::size_t lastContent = 0;    // index of the section's last non-blank line
    bool key = false;
    std::size_t keyLine = 0;
    std::size_t equals = 0;
};

// The first section of that name, and the first key of that name in it.
Found locate(const std::string& text, const std::vector<Line>& lines, const char* section,
             const char* key) {
    Found found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (sectionName(text, lines[i], &name)) {
            if (found.section) break;
            if (sameIgnoringCase(name, section)) {
                found.section = true;
                found.sectionLine = found.lastContent = i;
            }
            continue;
        }
        if (!found.section) continue;
        if (!trimmed(text, lines[i].begin, lines[i].contentEnd).empty()) found.lastContent = i;
        std::string k;
        std::size_t eq = 0;
        if (!found.key && keyOf(text, lines[i], &k, &eq) && sameIgnoringCase(k, key)) {
            found.key = true;
            found.keyLine = i;
            found.equals = eq;
        }
    }
    return found;
}

enum class ReadResult { ok, missing, failed };

ReadResult readWhole(const std::string& path, std::string* text, int* error) {
    std::FILE* file = openRegularFile(path.c_str(), "rb");
    if (!file) {
        *error = errno;
        return errno == ENOENT ? ReadResult::missing : ReadResult::failed;
    }
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text->append(chunk, n);
    const bool bad = std::ferror(file);
    *error = bad ? (errno ? errno : EIO) : 0;
    std::fclose(file);
    return bad ? ReadResult::failed : ReadResult::ok;
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

bool makeDirectories(const std::string& dir, int* error) {
    if (dir.empty()) return true;
    struct stat info;
    if (stat(dir.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        *error = ENOTDIR;
        return false;
    }
    const std::size_t slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeDirectories(dir.substr(0, slash), error))
        return false;
    // Settings folders are private to their user.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = errno;
        return false;
    }
    return true;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool fail(std::string* why, int error) {
    if (why) *why = std::strerror(error);
    return false;
}

bool holdsLineBreak(const char* text) { return std::strpbrk(text, "\r\n") != nullptr; }

// The text with the key set to the value in the first section of that name
// (see writeString), or, with no value, without any line of that key in it.
std::string withChange(const std::string& text, const char* eol, const char* section,
                       const char* key, const std::string* value) {
    const std::vector<Line> lines = splitLines(text);
    const Found found = locate(text, lines, section, key);
    if (!value) {
        if (!found.key) return text;
        std::string kept = text.substr(0, lines[found.keyLine].begin);
        for (std::size_t i = found.keyLine; i < lines.size(); ++i) {
            std::string name, k;
            std::size_t eq = 0;
            if (sectionName(text, lines[i], &name)) {
                kept += text.substr(lines[i].begin);
                break;
            }
            if (!(keyOf(text, lines[i], &k, &eq) && sameIgnoringCase(k, key)))
                kept += text.substr(lines[i].begin, lines[i].end - lines[i].begin);
        }
        return kept;
    }
    if (found.key) {
        const Line& line = lines[found.keyLine];
        const bool cr = line.contentEnd > line.begin && text[line.contentEnd - 1] == '\r';
        return text.substr(0, found.equals + 1) + *value + (cr ? "\r" : "") +
               text.substr(line.contentEnd);
    }
    if (found.section) {
        const Line& last = lines[found.lastContent];
        std::string before = text.substr(0, last.end);
        if (last.end == last.contentEnd) before += eol;   // the line had no line end
        return before + key + "=" + *value + eol + text.substr(last.end);
    }
    std::string updated = text;
    if (!updated.empty() && updated.back() != '\n') updated += eol;
    if (!updated.empty()) updated += eol;
    return updated + "[" + section + "]" + eol + key + "=" + *value + eol;
}

}  // namespace

std::string resolve(const char* fileName) {
    const std::string name = fileName ? fileName : "";
    if (name.find('/') != std::string::npos) return name;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base-directory rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dir = config && config[0] == '/' ? std::string(config)
                                                       : homeDirectory() + "/.config";
    return dir + "/" + name;
}

int getString(const char* section, const char* key, const char* defaultValue, char* buffer,
              int size, const char* fileName) {
    if (!buffer || size <= 0) return 0;
    std::string value = defaultValue ? defaultValue : "";
    if (section && key && fileName) {
        std::string text;
        int error = 0;
        if (readWhole(resolve(fileName), &text, &error) == ReadResult::ok) {
            const std::vector<Line> lines = splitLines(text);
            const Found found = locate(text, lines, section, key);
            if (found.key) value = trimmed(text, found.equals + 1, lines[found.keyLine].contentEnd);
            // A zero byte ends the value as it would end any C text.
            value.resize(std::min(value.size(), value.find('\0')));
        }
    }
    const std::size_t n = std::min(value.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

std::vector<std::pair<std::string, std::string>> getSection(const char* section,
                                                            const char* fileName) {
    std::vector<std::pair<std::string, std::string>> values;
    if (!section || !fileName) return values;
    std::string text;
    int error = 0;
    if (readWhole(resolve(fileName), &text, &error) != ReadResult::ok) return values;
    const std::vector<Line> lines = splitLines(text);
    bool inside = false;
    for (const Line& line : lines) {
        std::string name, key;
        std::size_t eq = 0;
        if (sectionName(text, line, &name)) {
            if (inside) break;
            inside = sameIgnoringCase(name, section);
            continue;
        }
        if (!inside || !keyOf(text, line, &key, &eq)) continue;
        const bool seen = std::any_of(values.begin(), values.end(), [&](const auto& known) {
            return sameIgnoringCase(known.first, key.c_str());
        });
        if (seen) continue;
        std::string value = trimmed(text, eq + 1, line.contentEnd);
        value.resize(std::min(value.size(), value.find('\0')));
        values.emplace_back(std::move(key), std::move(value));
    }
    return values;
}

bool writeString(const char* section, const char* key, const char* value, const char* fileName,
                 std::string* why) {
    if (!key || !value) return fail(why, EINVAL);
    return writeStrings(section, {{key, std::string(value)}}, fileName, why);
}

bool writeStrings(const char* section,
                  const std::vector<std::pair<std::string, std::optional<std::string>>>& changes,
                  const char* fileName, std::string* why) {
    if (!section || !fileName || !*fileName) return fail(why, EINVAL);
    // A line break would smuggle extra lines into the file.
    if (holdsLineBreak(section)) return fail(why, EINVAL);
    for (const auto& [key, value] : changes) {
        if (holdsLineBreak(key.c_str()) || key.find('\0') != std::string::npos)
            return fail(why, EINVAL);
        if (value && (holdsLineBreak(value->c_str()) || value->find('\0') != std::string::npos))
            return fail(why, EINVAL);
    }

    std::string path = resolve(fileName);
    // A settings file that is a link to one kept elsewhere stays a link: the
    // new text goes to the file it points at.
    if (char* real = realpath(path.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);

    int error = 0;
    std::string text;
    const ReadResult read = readWhole(path, &text, &error);
    if (read == ReadResult::failed) return fail(why, error);

    // New lines follow the file's own line ends.
    const std::size_t firstLf = text.find('\n');
    const char* eol = firstLf != std::string::npos && firstLf > 0 && text[firstLf - 1] == '\r'
                          ? "\r\n" : "\n";
    std::string updated = text;
    for (const auto& [key, value] : changes)
        updated = withChange(updated, eol, section, key.c_str(), value ? &*value : nullptr);
    // Dropping keys from no file leaves no file.
    if (read == ReadResult::missing && updated.empty()) return true;

    if (!makeDirectories(dir, &error)) return fail(why, error);

    mode_t mode;
    struct stat old;
    if (read == ReadResult::ok && stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    // The new text is written beside the old file under a hidden name, then
    // renamed over it, so a reader sees the old file or the new one, whole.
    std::string temp = dir + "/." + path.substr(slash + 1) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return fail(why, errno);
    if (!writeAll(fd, updated) || fchmod(fd, mode) != 0 || fsync(fd) != 0) {
        error = errno;
        ::close(fd);
        unlink(temp.c_str());
        return fail(why, error);
    }
    if (::close(fd) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        unlink(temp.c_str());
        return fail(why, error);
    }
    // Make the rename itself durable; a failure here no longer loses anything.
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace profile
