#include "Tools/ServiceStandIn/StandInTexts.h"

namespace StandIn
{
namespace
{
const LocalisedText kNotSure = {"Not sure", "No estoy seguro", "Je ne sais pas", "Weiß nicht", "Non so"};
const LocalisedText kAboutHalf = {"About half", "Más o menos la mitad", "Environ la moitié", "Etwa die Hälfte",
                                  "Circa la metà"};
const LocalisedText kHowManyStained = {"How many of the cells are stained?", "¿Cuántas células están teñidas?",
                                       "Combien de cellules sont colorées ?", "Wie viele Zellen sind gefärbt?",
                                       "Quante cellule sono colorate?"};
const LocalisedText kCountRoughly = {
    "Count roughly: of ten cells, how many show the stain?",
    "Cuenta por encima: de cada diez células, ¿cuántas muestran la tinción?",
    "Comptez à peu près : sur dix cellules, combien sont colorées ?",
    "Zähle grob: Wie viele von zehn Zellen zeigen die Färbung?",
    "Conta a occhio: su dieci cellule, quante mostrano la colorazione?"};

const TopicTexts kStained = {
    {"Are any of the cells stained?", "¿Hay alguna célula teñida?", "Des cellules sont-elles colorées ?",
     "Sind Zellen gefärbt?", "Ci sono cellule colorate?"},
    {"Look for cells whose colour differs from the pale blue of the rest of the sample.",
     "Busca células cuyo color sea distinto del azul pálido del resto de la muestra.",
     "Cherchez des cellules dont la couleur diffère du bleu pâle du reste de l'échantillon.",
     "Suche Zellen, deren Farbe sich vom blassen Blau der übrigen Probe abhebt.",
     "Cerca cellule di un colore diverso dal blu pallido del resto del campione."},
    {{"Yes", "Sí", "Oui", "Ja", "Sì"}, {"No", "No", "Non", "Nein", "No"}},
};

const TopicTexts kColour = {
    {"What colour is the stain?", "¿De qué color es la tinción?", "De quelle couleur est la coloration ?",
     "Welche Farbe hat die Färbung?", "Di che colore è la colorazione?"},
    {"Compare the stained cells with the three examples and pick the closest colour.",
     "Compara las células teñidas con los tres ejemplos y elige el color más parecido.",
     "Comparez les cellules colorées aux trois exemples et choisissez la couleur la plus proche.",
     "Vergleiche die gefärbten Zellen mit den drei Beispielen und wähle die ähnlichste Farbe.",
     "Confronta le cellule colorate con i tre esempi e scegli il colore più simile."},
    {{"Brown", "Marrón", "Brun", "Braun", "Marrone"},
     {"Red", "Rojo", "Rouge", "Rot", "Rosso"},
     {"Blue", "Azul", "Bleu", "Blau", "Blu"},
     {"Another colour", "Otro color", "Une autre couleur", "Eine andere Farbe", "Un altro colore"},
     kNotSure},
    4,
};

const TopicTexts kStrength = {
    {"How strong is the staining?", "¿Qué intensidad tiene la tinción?", "Quelle est l'intensité de la coloration ?",
     "Wie stark ist die Färbung?", "Quanto è intensa la colorazione?"},
    {"Judge the darkest stained cells: pale is weak, clear but see-through is moderate, dark and solid is strong.",
     "Fíjate en las células más teñidas: pálida es débil, clara pero translúcida es moderada, oscura y compacta es "
     "fuerte.",
     "Regardez les cellules les plus colorées : pâle, c'est faible ; nette mais transparente, c'est moyen ; sombre "
     "et dense, c'est fort.",
     "Achte auf die am stärksten gefärbten Zellen: blass ist schwach, deutlich, aber durchscheinend ist mittel, "
     "dunkel und dicht ist stark.",
     "Osserva le cellule più colorate: pallida è debole, netta ma trasparente è moderata, scura e compatta è forte."},
    {{"Weak", "Débil", "Faible", "Schwach", "Debole"},
     {"Moderate", "Moderada", "Moyenne", "Mittel", "Moderata"},
     {"Strong", "Fuerte", "Forte", "Stark", "Forte"}},
};

const TopicTexts kLocation = {
    {"Which part of the cells holds the stain?", "¿Qué parte de las células tiene la tinción?",
     "Quelle partie des cellules est colorée ?", "Welcher Teil der Zellen ist gefärbt?",
     "Quale parte delle cellule è colorata?"},
    {"The nucleus is the round dark centre; the outer edge is the thin line around each cell.",
     "El núcleo es el centro oscuro y redondo; el borde exterior es la línea fina que rodea cada célula.",
     "Le noyau est le centre rond et sombre ; le bord extérieur est la fine ligne autour de chaque cellule.",
     "Der Zellkern ist die runde dunkle Mitte, der äußere Rand die dünne Linie um jede Zelle.",
     "Il nucleo è il centro scuro e rotondo; il bordo esterno è la linea sottile attorno a ogni cellula."},
    {{"The outer edge", "El borde exterior", "Le bord extérieur", "Der äußere Rand", "Il bordo esterno"},
     {"The nucleus", "El núcleo", "Le noyau", "Der Zellkern", "Il nucleo"},
     {"The whole cell", "Toda la célula", "Toute la cellule", "Die ganze Zelle", "L'intera cellula"},
     {"Between the cells", "Entre las células", "Entre les cellules", "Zwischen den Zellen", "Tra le cellule"},
     kNotSure},
    4,
};

const TopicTexts kFewToMost = {
    kHowManyStained,
    kCountRoughly,
    {{"Very few", "Muy pocas", "Très peu", "Sehr wenige", "Pochissime"},
     {"Some", "Algunas", "Quelques-unes", "Einige", "Alcune"},
     kAboutHalf,
     {"Most", "La mayoría", "La plupart", "Die meisten", "La maggior parte"}},
};

const TopicTexts kTenthsStained = {
    kHowManyStained,
    kCountRoughly,
    {{"None", "Ninguna", "Aucune", "Keine", "Nessuna"},
     {"About 1 in 10", "Alrededor de 1 de cada 10", "Environ 1 sur 10", "Etwa 1 von 10", "Circa 1 su 10"},
     {"About 1 in 4", "Alrededor de 1 de cada 4", "Environ 1 sur 4", "Etwa 1 von 4", "Circa 1 su 4"},
     kAboutHalf,
     {"About 3 in 4", "Alrededor de 3 de cada 4", "Environ 3 sur 4", "Etwa 3 von 4", "Circa 3 su 4"},
     {"Nearly all", "Casi todas", "Presque toutes", "Fast alle", "Quasi tutte"}},
};

const TopicTexts kShape = {
    {"What shape are most of the cells?", "¿Qué forma tienen la mayoría de las células?",
     "Quelle forme ont la plupart des cellules ?", "Welche Form haben die meisten Zellen?",
     "Che forma ha la maggior parte delle cellule?"},
    {"Look at the outline of each cell, not at its stain.", "Fíjate en el contorno de cada célula, no en su tinción.",
     "Regardez le contour de chaque cellule, pas sa coloration.",
     "Achte auf den Umriss jeder Zelle, nicht auf ihre Färbung.",
     "Guarda il contorno di ogni cellula, non la sua colorazione."},
    {{"Round", "Redondas", "Rondes", "Rund", "Rotonde"},
     {"Oval", "Ovaladas", "Ovales", "Oval", "Ovali"},
     {"Long and thin", "Largas y finas", "Longues et fines", "Lang und dünn", "Lunghe e sottili"},
     {"Irregular", "Irregulares", "Irrégulières", "Unregelmäßig", "Irregolari"},
     {"Star-shaped", "Estrelladas", "En étoile", "Sternförmig", "A stella"},
     {"Flat", "Planas", "Plates", "Flach", "Piatte"},
     kNotSure},
    6,
};

const TopicTexts kCount = {
    {"About how many cells are in the picture?", "¿Cuántas células hay en la imagen, más o menos?",
     "Combien de cellules voyez-vous à peu près sur l'image ?", "Wie viele Zellen sind ungefähr im Bild?",
     "Quante cellule ci sono all'incirca nell'immagine?"},
    {"Each cell has one dark nucleus: counting nuclei is the quickest way.",
     "Cada célula tiene un núcleo oscuro: contar núcleos es lo más rápido.",
     "Chaque cellule a un noyau sombre : compter les noyaux est le plus rapide.",
     "Jede Zelle hat einen dunklen Kern: Kerne zu zählen geht am schnellsten.",
     "Ogni cellula ha un nucleo scuro: contare i nuclei è il modo più rapido."},
    {{"Fewer than 10", "Menos de 10", "Moins de 10", "Weniger als 10", "Meno di 10"},
     {"10 to 20", "De 10 a 20", "De 10 à 20", "10 bis 20", "Da 10 a 20"},
     {"20 to 30", "De 20 a 30", "De 20 à 30", "20 bis 30", "Da 20 a 30"},
     {"30 to 40", "De 30 a 40", "De 30 à 40", "30 bis 40", "Da 30 a 40"},
     {"40 to 50", "De 40 a 50", "De 40 à 50", "40 bis 50", "Da 40 a 50"},
     {"50 to 60", "De 50 a 60", "De 50 à 60", "50 bis 60", "Da 50 a 60"},
     {"60 to 80", "De 60 a 80", "De 60 à 80", "60 bis 80", "Da 60 a 80"},
     {"More than 80", "Más de 80", "Plus de 80", "Mehr als 80", "Più di 80"}},
};
} // namespace

const TopicTexts& TopicWords(QuestionTopic topic)
{
    switch (topic)
    {
    case QuestionTopic::Stained: return kStained;
    case QuestionTopic::Colour: return kColour;
    case QuestionTopic::Strength: return kStrength;
    case QuestionTopic::Location: return kLocation;
    case QuestionTopic::FewToMost: return kFewToMost;
    case QuestionTopic::TenthsStained: return kTenthsStained;
    case QuestionTopic::Shape: return kShape;
    case QuestionTopic::Count: return kCount;
    }
    return kStained;
}
} // namespace StandIn
