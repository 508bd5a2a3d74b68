/*
 * Builds the scratch files that choosers are answered with and gives the host's service answers
 * from a random sequence of their own. The constructor writes each role's good and damaged file
 * into a folder under the temp path and makes sure the missing name is absent; Pick then returns
 * one of these paths by weight. RedirectShellCalls stores the object in a file-wide pointer and
 * patches the plug-in's shell32 imports, so that the plug-in's calls reach AnswerShellExecute and
 * AnswerFindExecutable. Those two functions answer from OpenDocument. The destructor clears that
 * pointer and deletes what was written.
 */
#include "host/monkey_files.h"

#include <cstdint>
#include <cstring>

namespace
{

// Read by the two shell answers. Each treats null as a failed open.
MonkeyFiles *g_files = nullptr;

// Little-endian: the low byte first, as the RIFF and BMP headers need.
void Put16(std::string &bytes, uint16_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

void Put32(std::string &bytes, uint32_t value)
{
    Put16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    Put16(bytes, static_cast<uint16_t>(value >> 16));
}

// A quarter of a second of 8-bit mono sound at 8000 samples a second: short enough that the
// play square's sound ends while the monkey works.
std::string SoundBytes()
{
    // The data is a square wave that swings between 68 and 188, changing every 10 samples: samples
    // 0..9 are 68 and 10..19 are 188. That gives one cycle per 20 samples, or 400 Hz at 8000 a
    // second.
    const uint32_t samples = 2000;
    std::string bytes = "RIFF";
    // The RIFF size counts everything after this field: the 36 bytes of "WAVE", the fmt chunk and
    // the data header, plus the 2000 samples.
    Put32(bytes, 36 + samples);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1); // PCM
    Put16(bytes, 1);
    Put32(bytes, 8000);
    Put32(bytes, 8000);
    Put16(bytes, 1);
    Put16(bytes, 8);
    bytes += "data";
    Put32(bytes, samples);
    for (uint32_t i = 0; i < samples; i++)
        bytes += static_cast<char>(128 + ((i / 10) % 2 ? 60 : -60));
    return bytes;
}

// A 16 × 8 picture, 24 bits, bottom-up.
std::string PictureBytes()
{
    // A row is 48 bytes, already a multiple of 4, so rows need no padding. The file is 54 + 384 =
    // 438 bytes.
    const int width = 16, height = 8, row = width * 3;
    std::string bytes = "BM";
    Put32(bytes, 54 + row * height);
    Put32(bytes, 0);
    Put32(bytes, 54);
    Put32(bytes, 40);
    Put32(bytes, width);
    Put32(bytes, height);
    Put16(bytes, 1);
    Put16(bytes, 24);
    Put32(bytes, 0);
    Put32(bytes, row * height);
    Put32(bytes, 2835);
    Put32(bytes, 2835);
    Put32(bytes, 0);
    Put32(bytes, 0);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // The bytes go in blue, green, red order: blue rises along x (0..240), green rises
            // along y (0..224), and red stays at 200.
            bytes += static_cast<char>(x * 16);
            bytes += static_cast<char>(y * 32);
            bytes += static_cast<char>(200);
        }
    return bytes;
}

std::string TextBytes()
{
    return "MONKEY TEST\r\nLINE TWO\r\n\r\nA LAST LINE, LONGER THAN THE OTHERS\r\n";
}

// A copy that promises more than it holds: its header's sizes stay, its body is cut, and a
// few bytes are turned over.
std::string Damaged(std::string bytes)
{
    // For the sound, 2044 bytes become 681. The bytes at 8, 15, 22, ... are then inverted, and
    // some of them fall inside the 44-byte header.
    bytes.resize(bytes.size() / 3);
    for (size_t i = 8; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(~bytes[i]);
    return bytes;
}

struct RoleFiles {
    FileRole role;
    const char *good, *damaged, *missing;
    std::string (*bytes)();
};

// Indexed by the FileRole value in Pick, so the order here must follow the enum.
const RoleFiles kRoles[] = {
    {FileRole::Sound, "sound.wav", "damaged.wav", "missing.wav", SoundBytes},
    {FileRole::Text, "text.txt", "damaged.txt", "missing.txt", TextBytes},
    {FileRole::Picture, "picture.bmp", "damaged.bmp", "missing.bmp", PictureBytes},
};

bool WriteBytes(const std::string &path, const std::string &bytes)
{
    // CREATE_ALWAYS truncates a file left from an earlier run.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // True only when every byte went out; a short write counts as failure.
    const bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                 nullptr) &&
                       written == bytes.size();
    CloseHandle(file);
    return whole;
}

// The shell's answers: above 32 for success, 2 (file not found) for failure.
constexpr INT_PTR kShellDone = 42, kShellFailed = 2;

HINSTANCE WINAPI AnswerShellExecute(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT)
{
    return reinterpret_cast<HINSTANCE>(g_files && g_files->OpenDocument() ? kShellDone
                                                                          : kShellFailed);
}

HINSTANCE WINAPI AnswerFindExecutable(LPCSTR, LPCSTR, LPSTR program)
{
    const bool found = g_files && g_files->OpenDocument();
    if (program)
        lstrcpyA(program, found ? "C:\\windows\\notepad.exe" : "");
    return reinterpret_cast<HINSTANCE>(found ? kShellDone : kShellFailed);
}

// Points the plug-in's import of name (from shell32) at answer.
void Redirect(HMODULE module, const char *name, void *answer)
{
    BYTE *base = reinterpret_cast<BYTE *>(module);
    const IMAGE_NT_HEADERS *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module with no import table is left as it is.
    if (!imports.VirtualAddress)
        return;
    for (const IMAGE_IMPORT_DESCRIPTOR *library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(
             base + imports.VirtualAddress);
         library->Name; library++) {
        if (lstrcmpiA(reinterpret_cast<const char *>(base + library->Name), "shell32.dll") != 0)
            continue;
        // Names are read from the unbound list, and the matching slot of the bound list is
        // overwritten. Imports by ordinal have no name, so they are skipped.
        const IMAGE_THUNK_DATA *names =
            reinterpret_cast<const IMAGE_THUNK_DATA *>(base + library->OriginalFirstThunk);
        IMAGE_THUNK_DATA *bound = reinterpret_cast<IMAGE_THUNK_DATA *>(base + library->FirstThunk);
        for (; names->u1.AddressOfData; names++, bound++) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME *import =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char *>(import->Name), name) != 0)
                continue;
            DWORD protection = 0;
            // The table may be read-only, so it is made writable for one write and then set back
            // to its old protection.
            if (VirtualProtect(&bound->u1.Function, sizeof bound->u1.Function, PAGE_READWRITE,
                               &protection)) {
                bound->u1.Function = reinterpret_cast<DWORD_PTR>(answer);
                VirtualProtect(&bound->u1.Function, sizeof bound->u1.Function, protection,
                               &protection);
            }
        }
    }
}

} // namespace

MonkeyFiles::MonkeyFiles(unsigned long seed) : answers_(seed, 2)
{
    char temp[MAX_PATH] = "";
    // On any failure before the end, folder_ stays empty, so Ready reports false. The files
    // already written stay in written_, and the destructor deletes them.
    if (!GetTempPathA(sizeof temp, temp))
        return;
    const std::string folder = std::string(temp) + "zxmonkey\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const RoleFiles &role : kRoles) {
        const std::string bytes = role.bytes();
        for (const auto &file :
             {std::make_pair(role.good, bytes), std::make_pair(role.damaged, Damaged(bytes))}) {
            const std::string path = folder + file.first;
            if (!WriteBytes(path, file.second))
                return;
            written_.push_back(path);
        }
        // Deleted so that the "missing" name is really absent, even after an earlier run.
        DeleteFileA((folder + role.missing).c_str());
    }
    folder_ = folder;
}

MonkeyFiles::~MonkeyFiles()
{
    if (g_files == this)
        g_files = nullptr;
    for (const std::string &path : written_)
        DeleteFileA(path.c_str());
    if (!folder_.empty())
        RemoveDirectoryA(folder_.c_str());
}

std::string MonkeyFiles::Pick(FileRole role, MonkeyRandom &random) const
{
    const RoleFiles &files = kRoles[static_cast<int>(role)];
    // A file of another role now and then: a picture offered as a sound, say.
    const RoleFiles &other = kRoles[(static_cast<int>(role) + 1) % 3];
    // 50% good, 20% damaged, 15% another role's file, 15% missing.
    switch (random.Weighted({50, 20, 15, 15})) {
    case 0:
        return folder_ + files.good;
    case 1:
        return folder_ + files.damaged;
    case 2:
        return folder_ + other.good;
    default:
        return folder_ + files.missing;
    }
}

bool MonkeyFiles::ChooseFile(char *path)
{
    if (answers_.Chance(25))
        return false; // the user cancelled
    // Truncated to MAX_PATH, so the caller's buffer must hold that many characters.
    lstrcpynA(path, Pick(FileRole::Picture, answers_).c_str(), MAX_PATH);
    return true;
}

bool MonkeyFiles::ChooseColour(COLORREF &colour)
{
    // 60% a colour, 25% cancelled, 15% a value with extra bits.
    switch (answers_.Weighted({60, 25, 15})) {
    case 0:
        // Masked to the low 24 bits, the red, green and blue of a COLORREF.
        colour = answers_.Next() & 0xFFFFFF;
        return true;
    case 1:
        return false; // the user cancelled
    default:
        // A host that hands back more than a colour: the top byte set.
        colour = answers_.Next() | 0x01000000;
        return true;
    }
}

bool MonkeyFiles::ShowHelp()
{
    return answers_.Chance(80);
}

bool MonkeyFiles::OpenDocument()
{
    return answers_.Chance(50);
}

void RedirectShellCalls(HMODULE plugin, MonkeyFiles *files)
{
    // Set before patching, so a redirected call made at once finds the answers.
    g_files = files;
    Redirect(plugin, "ShellExecuteA", reinterpret_cast<void *>(AnswerShellExecute));
    Redirect(plugin, "FindExecutableA", reinterpret_cast<void *>(AnswerFindExecutable));
}
