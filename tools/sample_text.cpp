// Writes the sample text "default.txt" into the folder named on the command line: the log of
// a survey craft's descent to a strange planet, as its data pad would show it, in lines of at
// most 36 characters with Windows line ends. The readings between the entries (depth, hull
// temperature, signal strength) are computed along the descent, so they change line by line
// like a live display. Deterministic: the same program writes the same bytes.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The log's entries; between them the pad prints its readings.
const char *const kEntries[] = {
    "** XT-9 FIELD LOG / SURVEY CRAFT **",
    "SECTOR 7G, OUTER RIM",
    "",
    "Orbit reached. Three moons in view,",
    "one of them glowing faintly green.",
    "Atmosphere: nitrogen, argon, traces",
    "of something the library can't name.",
    "",
    "Starting the descent at first light.",
    "Clouds below us are laced with",
    "lightning that never seems to stop.",
    "",
    "Hull holding. Crew in good spirits.",
    "Kel says the radio picked up a",
    "pattern: 3 short, 1 long, 3 short.",
    "Repeating every 41 seconds.",
    "",
    "Below the clouds: crystal forests,",
    "kilometres tall, humming in the wind",
    "The pattern is louder here.",
    "",
    "Landing site chosen: a flat plain",
    "of black glass by the tallest spire.",
    "",
    "Touchdown. Outside: -41 C, calm.",
    "The glass under us is warm.",
    "",
    "The spire has a door.",
    "It was not there an hour ago.",
    "",
    "Sending a probe in. Stand by.",
    "",
    "...",
    "",
    "The probe reports a hall of lights",
    "and a single word in our own tongue:",
    "",
    "                WELCOME",
    "",
    "*** END OF LOG. REWINDING ***",
};

std::string Reading(int step)
{
    const double depth = 420.0 * std::exp(-step / 9.0);
    const double temperature = 18 + 900 * std::exp(-std::pow(step - 12, 2) / 40.0);
    const double signal = 50 + 49 * std::sin(step * 0.7);
    char text[64];
    std::snprintf(text, sizeof(text), "> ALT %6.1f KM  HULL %4.0f C  SIG %2.0f%%", depth,
                  temperature, signal);
    return std::string(text).substr(0, 36);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample_text FOLDER\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/default.txt";
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "sample_text: cannot write %s\n", path.c_str());
        return 1;
    }
    int step = 0;
    for (const char *entry : kEntries) {
        std::fprintf(out, "%s\r\n", entry);
        // A blank entry ends a paragraph: the pad takes a reading.
        if (!*entry)
            std::fprintf(out, "%s\r\n", Reading(step++).c_str());
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
