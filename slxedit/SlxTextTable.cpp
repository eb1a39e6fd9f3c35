/*
 * Holds SLXedit's texts as French and English pairs and looks them up by number. slxText decides
 * the language from the number alone: above kEnglishOffset it subtracts the offset and picks the
 * English member. The two-argument form adds an offset to a text number, so callers pass
 * kFrenchOffset or kEnglishOffset, and slxInformationText builds the information area from four
 * such texts.
 */
#include "slxedit/SlxTextTable.h"

#include <array>

namespace sonolux::slxedit {

namespace {

// Both members are UTF-8 literals; slxText converts the chosen one with QString::fromUtf8, which
// keeps the accented French letters.
struct TextPair
{
    const char* french;
    const char* english;
};

// Index 0 is number 1. Texts 13 and 14 report files that cannot be read or
// written.
constexpr std::array<TextPair, 14> kTexts{{
    {"Fichier", "File"},
    {"Convertir", "Convert"},
    {"Quitter", "Quit"},
    {"Ouvrir", "Open"},
    {"Enregistrer", "Save"},
    {"Importer un Sonolux", "Import Sonolux"},
    {"Cliquez ici pour chercher et supprimer :", "Click to find and delete :"},
    {"Orvane Sonolux sauve dans les fichiers SLX le chemin entier de chaque fichier "
     "multimédia. Il peut être nécessaire de sauver des chemins relatifs, quand les fichiers "
     "sont situés dans des répertoires dépendants de celui où se trouve le Sonolux (SLX).",
     "Orvane Sonolux save in SLX files the entire path of each multimedia file. It may be "
     "necessary to save relative paths, when files are located in folders below the one where "
     "the Sonolux (*.SLX) is."},
    {"Si vous voulez mettre un Sonolux dans le répertoire racine d'un lecteur amovible, la "
     "lettre de ce lecteur sera enregistrée. Mais cette lettre peut-être différente selon les "
     "utilisateurs et les configurations.",
     "If you want to put a Sonolux in the root folder of a removable drive, the letter of this "
     "drive will be saved. But this letter may be different depending on users and "
     "configurations."},
    {"Ce programme vous permettra de supprimer les chemins qui ne sont pas nécessaires. Le "
     "fichier SLX créé sera compatible avec Orvane Sonolux.",
     "This program will let you delete paths that are not necessary.The SLX file created will "
     "be compatible with Orvane Sonolux."},
    {"Dans le menu Fichier, cliquez sur Ouvrir. Sélectionnez un Sonolux. Son chemin s'affiche "
     "dans la zone de texte. Cliquez sur le bouton pour démarrer la conversion. Vous pouvez "
     "modifier le texte à chercher et supprimer. Mais dans ce cas, la compatibilité n'est pas "
     "assurée ; n'oubliez pas de vérifier ... et d'enregistrer les changements avant de fermer "
     "le programme !",
     "In File menu, click on Open. Select a SLX file. Its path is displayed in the text area. "
     "Click the button to start converting paths to relative paths. You can modify text to find "
     "and delete. But compatibility is then not certified ; don't forget to check ... ans to "
     "save modifications before closing the program !"},
    {"Exporter le Sonolux", "Export Sonolux"},
    {"Impossible de lire le fichier :", "Cannot read the file:"},
    {"Impossible d'enregistrer le fichier :", "Cannot save the file:"},
}};

} // namespace

QString slxText(int number)
{
    // 1004 is English with index 3, "Open"; 4 is French with index 3, "Ouvrir". 1000 itself counts
    // as French, so its index is 999 and its text empty.
    const bool english = number > kEnglishOffset;
    const int index = (english ? number - kEnglishOffset : number) - 1;
    // Numbers 0 and below, 15 to 1000 and above 1014 all land outside the table and give an empty
    // string.
    if (index < 0 || index >= static_cast<int>(kTexts.size()))
        return {};
    const TextPair& pair = kTexts[static_cast<std::size_t>(index)];
    return QString::fromUtf8(english ? pair.english : pair.french);
}

QString slxText(int number, int languageOffset)
{
    // With offset 1000, text 7 becomes 1007, the English button caption.
    return slxText(number + languageOffset);
}

QString slxInformationText(int languageOffset)
{
    const auto t = [languageOffset](int n) { return slxText(n, languageOffset); };
    // No line end follows the last text, so the information area ends without an empty line.
    return t(TextInfoWhy) + QStringLiteral("\n\n") + t(TextInfoRemovable) + QLatin1Char(' ') +
           t(TextInfoWhat) + QStringLiteral("\n\n") + t(TextInfoHow);
}

} // namespace sonolux::slxedit
