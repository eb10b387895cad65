#include "apps/report/whole_files.h"

#include "apps/report/report_args.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vantorel {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t PATH_SHOWN = 160;

std::string shown_path(const fs::path& path) {
    return shown_value(path.string(), PATH_SHOWN);
}

std::string system_reason(int code) {
    return code != 0 ? std::strerror(code) : "unknown error";
}

// The temporaries of the set being written, for a signal that ends the
// program to remove before it does; only what a handler may touch.
constexpr int MAX_PENDING = 8;
char pending[MAX_PENDING][PATH_MAX];
volatile sig_atomic_t pending_count = 0;

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

extern "C" void remove_pending_and_end(int signal_number) {
    for (sig_atomic_t i = 0; i < pending_count; ++i) {
        ::unlink(pending[i]);
    }
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

// While it lives, an ending signal removes the pending temporaries first.
class PendingGuard {
  public:
    PendingGuard() {
        struct sigaction action {};
        action.sa_handler = remove_pending_and_end;
        sigfillset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
            ::sigaction(ENDING_SIGNALS[i], nullptr, &previous_[i]);
            // A signal ignored from the start (nohup, trap '') stays ignored.
            if (previous_[i].sa_handler != SIG_IGN) {
                ::sigaction(ENDING_SIGNALS[i], &action, nullptr);
            }
        }
    }
    ~PendingGuard() {
        pending_count = 0;
        for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
            ::sigaction(ENDING_SIGNALS[i], &previous_[i], nullptr);
        }
    }
    PendingGuard(const PendingGuard&) = delete;
    PendingGuard& operator=(const PendingGuard&) = delete;

  private:
    struct sigaction previous_[std::size(ENDING_SIGNALS)]{};
};

// Blocks the ending signals, so that a temporary is never created without
// being on the list.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (const int s : ENDING_SIGNALS) {
            sigaddset(&set, s);
        }
        ::sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

struct Temporary {
    fs::path path;
    fs::path final_path;
};

void remove_all(const std::vector<Temporary>& temporaries) {
    for (const Temporary& temporary : temporaries) {
        ::unlink(temporary.path.c_str());
    }
}

// Files get the permissions a plain new file would: 0666 less the umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Creates a temporary next to final_path and writes it through; on failure
// leaves nothing behind and sets *error.
bool write_temporary(const fs::path& final_path, const ContentWriter& write, Temporary* out,
                     std::string* error) {
    std::string name =
        (final_path.parent_path() / ("." + final_path.filename().string())).string() + ".XXXXXX";
    if (name.size() >= PATH_MAX || pending_count >= MAX_PENDING) {
        *error = "cannot write " + shown_path(final_path) + ": " + system_reason(ENAMETOOLONG);
        return false;
    }
    int fd = -1;
    {
        const SignalsHeld held;
        // mkostemp opens with O_CREAT | O_EXCL under a fresh random name: an
        // existing entry of any kind, a symlink included, is never opened.
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) {
            std::memcpy(pending[pending_count], name.c_str(), name.size() + 1);
            pending_count = pending_count + 1;
        }
    }
    if (fd < 0) {
        *error = "cannot create a file in " + shown_path(final_path.parent_path()) + ": " +
                 system_reason(errno);
        return false;
    }
    out->path = name;
    out->final_path = final_path;
    const auto fail = [&](const std::string& reason) {
        ::unlink(name.c_str());
        *error = "cannot write " + shown_path(final_path) + ": " + reason;
        return false;
    };
    if (::fchmod(fd, new_file_mode()) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(system_reason(code));
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int code = errno;
        ::close(fd);
        return fail(system_reason(code));
    }
    std::string reason;
    if (!write(file, &reason)) {
        std::fclose(file);
        return fail(reason);
    }
    errno = 0;
    const bool flushed = std::fflush(file) == 0 && ::fsync(fd) == 0;
    const int code = errno;
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) {
        return fail(system_reason(code != 0 ? code : errno));
    }
    return true;
}

bool write_into(const std::string& dir, const std::vector<WholeFile>& files, std::string* error);

} // namespace

bool write_file_contents(std::FILE* file, const std::string& contents, std::string* reason) {
    errno = 0;
    if (std::fwrite(contents.data(), 1, contents.size(), file) != contents.size()) {
        *reason = system_reason(errno);
        return false;
    }
    return true;
}

namespace {

// The folders that make up dir and do not exist yet, the outermost first.
std::vector<fs::path> missing_folders(const fs::path& dir) {
    std::vector<fs::path> missing;
    std::error_code code;
    fs::path at = dir.lexically_normal();
    if (!at.has_filename()) {
        at = at.parent_path(); // "out/" is "out"
    }
    for (; !at.empty() && !fs::exists(fs::symlink_status(at, code)); at = at.parent_path()) {
        missing.insert(missing.begin(), at);
        if (at == at.parent_path()) {
            break;
        }
    }
    return missing;
}

// Removes the folders this run created, the innermost first, each only
// while it is empty.
void remove_created(const std::vector<fs::path>& created) {
    for (auto at = created.rbegin(); at != created.rend(); ++at) {
        ::rmdir(at->c_str());
    }
}

} // namespace

bool write_whole_files(const std::string& dir, const std::vector<WholeFile>& files, bool create_dir,
                       std::string* error) {
    std::error_code code;
    std::vector<fs::path> created;
    if (create_dir) {
        for (const fs::path& folder : missing_folders(dir)) {
            if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
                const int reason = errno;
                remove_created(created);
                *error =
                    "cannot create the folder " + shown_path(folder) + ": " + system_reason(reason);
                return false;
            }
            created.push_back(folder);
        }
    }
    if (!fs::is_directory(dir, code)) {
        remove_created(created);
        *error = "cannot use " + shown_path(dir) +
                 " as a folder: " + (code ? code.message() : std::string("not a folder"));
        return false;
    }
    const bool written = write_into(dir, files, error);
    if (!written) {
        remove_created(created);
    }
    return written;
}

namespace {

bool write_into(const std::string& dir, const std::vector<WholeFile>& files, std::string* error) {
    std::error_code code;
    const PendingGuard guard;
    std::vector<Temporary> temporaries;
    for (const WholeFile& file : files) {
        const fs::path final_path = fs::path(dir) / file.name;
        // A folder in the way would stop a rename halfway through the set.
        if (fs::is_directory(fs::symlink_status(final_path, code))) {
            remove_all(temporaries);
            *error = "cannot write " + shown_path(final_path) + ": " + system_reason(EISDIR);
            return false;
        }
        Temporary temporary;
        if (!write_temporary(final_path, file.write, &temporary, error)) {
            remove_all(temporaries);
            return false;
        }
        temporaries.push_back(temporary);
    }
    for (std::size_t i = 0; i < temporaries.size(); ++i) {
        if (::rename(temporaries[i].path.c_str(), temporaries[i].final_path.c_str()) != 0) {
            const int rename_code = errno;
            remove_all(std::vector<Temporary>(temporaries.begin() + static_cast<std::ptrdiff_t>(i),
                                              temporaries.end()));
            *error = "cannot write " + shown_path(temporaries[i].final_path) + ": " +
                     system_reason(rename_code);
            return false;
        }
    }
    // The renames themselves reach the disk with the folder.
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
    return true;
}

} // namespace

} // namespace vantorel
