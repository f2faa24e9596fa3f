// Which of an effect's parameter names a person meant. People type names the
// way they read them on a panel or in another host: in any case, with
// spaces or underscores ("hp cutoff", "hp_cutoff", the LV2 symbols), by the
// last word alone ("cutoff"), or spelt the usual way ("middle" for the
// "Midddle" hosts have always been shown).
#pragma once

#include <string>
#include <vector>

struct ParameterNameMatch {
    // The one name meant; -1 when none or several fit.
    int index = -1;
    // The names that fit equally well, when more than one does.
    std::vector<std::string> ambiguous;
};

// Tries, from the strictest rule to the loosest, the whole name in any case;
// the letters and digits alone ("hp_cutoff" is "HP Cutoff"); a run of whole
// words of the name ("cutoff", "hp cutoff"); one letter added, dropped or
// changed in a name of four or more letters ("middle"). The first rule that
// fits any name decides: one name is the match, several are ambiguous.
ParameterNameMatch matchParameterName(const std::string& typed, const std::vector<std::string>& names);
