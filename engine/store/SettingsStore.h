#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class Log;

// Persistent key/value settings for game code: ints, 32-bit floats and strings, kept in one SQLite
// file per project. A key has one type at a time; reading it as another type gives that call's default.
//
// Durability: every set is one committed write, so a value whose set has returned survives a crash
// of the process; save() also makes everything durable against power loss. Bad or unwritable files
// never stop the game: a corrupt file is moved aside and the store starts empty; a file that cannot
// be written from the start (a read-only or full disk) is read, and a file that stops taking writes
// makes the store keep its values in memory for the rest of the run, from the first change that
// fails. Every such event is logged.
//
// A store is used from one thread. The log must outlive the store, and a batch must end before its store.
class SettingsStore {
public:
    // A scoped transaction: the sets made while it is alive are committed once when it ends (at
    // destruction or commit()). A batch made while another is alive joins the outer one.
    class [[nodiscard]] Batch {
    public:
        Batch(Batch&& other) noexcept;
        Batch& operator=(Batch&& other) noexcept;
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

        // Ends the batch now; for a nested batch that only leaves it (the outer one commits).
        void commit();

    private:
        friend class SettingsStore;
        explicit Batch(SettingsStore* store) : store_(store) {}
        SettingsStore* store_ = nullptr;
    };

    // `file` is the database file; its folders are created as needed. The path ":memory:" gives a
    // store that lives in memory only.
    SettingsStore(std::filesystem::path file, Log& log);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;

    // Writing a key with another type than it has replaces it. A NaN float is refused (logged).
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Makes every committed value durable against power loss (sets alone survive a process crash).
    // Called inside a batch, it takes effect when the outermost batch ends.
    void save();

    // All keys, sorted by their UTF-8 bytes.
    std::vector<std::string> keys() const;
    // "int 5", "float 0.5" or "string \"en\"" for debugging dumps; nullopt when the key is absent.
    std::optional<std::string> describe(std::string_view key) const;

    Batch batch();

    // True once the store keeps its values in memory only (asked for, or the file became unusable).
    bool inMemory() const;

    // Where a project keeps its settings: $XDG_DATA_HOME/lantern/<project>/settings.db, else
    // $HOME/.local/share/lantern/<project>/settings.db. The project name becomes one safe path
    // component (letters, digits, '-', '_', '.', space kept; anything else '_').
    static std::filesystem::path defaultPath(std::string_view projectName);

private:
    class Impl;
    void endBatch();
    std::unique_ptr<Impl> impl_;
};

} // namespace lantern
