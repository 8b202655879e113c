// The places table, zone by zone, names exactly as listed (some in mixed case, some with
// accented capitals, all within Windows-1252 so that they can be stored as captions).
#include "core/clocks/places.h"

namespace tiku {
namespace {

// clang-format off
const PlaceEntry kPlaces[] = {
    // -11 (3)
    {-11.0f, u"MIDWAY Is"}, {-11.0f, u"SAMOA"}, {-11.0f, u"W.SAMOA"},
    // -10 (9)
    {-10.0f, u"ADAK"}, {-10.0f, u"ALEUTIANS"}, {-10.0f, u"COOK Is"}, {-10.0f, u"HAWAII"},
    {-10.0f, u"HONOLULU"}, {-10.0f, u"HST"}, {-10.0f, u"JOHNSON Is"}, {-10.0f, u"TAHITI"},
    {-10.0f, u"TOKELAU Is"},
    // -9.5 (1)
    {-9.5f, u"MARQUESAS Is"},
    // -9 (8)
    {-9.0f, u"ALASKA"}, {-9.0f, u"ANCHORAGE"}, {-9.0f, u"EASTER Is"}, {-9.0f, u"GAMBIER Is"},
    {-9.0f, u"JUNEAU"}, {-9.0f, u"TAHITI"}, {-9.0f, u"YAKUTAT"}, {-9.0f, u"YST/YDT"},
    // -8 (12)
    {-8.0f, u"CALIFORNIA"}, {-8.0f, u"FRISCO"}, {-8.0f, u"L.A."}, {-8.0f, u"MOSCOW ID"},
    {-8.0f, u"OREGON"}, {-8.0f, u"PACIFIC"}, {-8.0f, u"PST / PDT"}, {-8.0f, u"SEATTLE"},
    {-8.0f, u"TIJUANA"}, {-8.0f, u"VANCOUVER"}, {-8.0f, u"WASHINGTON"}, {-8.0f, u"YUKON"},
    // -7 (17)
    {-7.0f, u"ALBERTA"}, {-7.0f, u"ALBUQUERQUE"}, {-7.0f, u"ARIZONA"}, {-7.0f, u"BOISE"},
    {-7.0f, u"COLORADO"}, {-7.0f, u"DETROIT"}, {-7.0f, u"EDMONTON"}, {-7.0f, u"EL PASO TX"},
    {-7.0f, u"MAZATLAN"}, {-7.0f, u"MMT"}, {-7.0f, u"MONTANA"}, {-7.0f, u"MOUNTAIN"},
    {-7.0f, u"MST / MDT"}, {-7.0f, u"NEW MEXICO"}, {-7.0f, u"PHOENIX"}, {-7.0f, u"UTAH"},
    {-7.0f, u"YELLOWKNIFE"},
    // -6 (35)
    {-6.0f, u"ALABAMA"}, {-6.0f, u"ARKANSAS"}, {-6.0f, u"AUSTIN TX"}, {-6.0f, u"BELIZE"},
    {-6.0f, u"CENTRAL"}, {-6.0f, u"CHICAGO"}, {-6.0f, u"CST / CDT"}, {-6.0f, u"DALLAS TX"},
    {-6.0f, u"DANVILLE KY"}, {-6.0f, u"GUATEMALA"}, {-6.0f, u"HONDURAS"}, {-6.0f, u"HOUSTON TX"},
    {-6.0f, u"ILLINOIS"}, {-6.0f, u"IOWA"}, {-6.0f, u"KANSAS"}, {-6.0f, u"LOUISIANA"},
    {-6.0f, u"MEMPHIS TN"}, {-6.0f, u"MENOMINEE MI"}, {-6.0f, u"MEXICO CITY"},
    {-6.0f, u"MINNESOTA"}, {-6.0f, u"MISSISSIPPI"}, {-6.0f, u"MISSOURI"}, {-6.0f, u"N.DAKOTA"},
    {-6.0f, u"NASHVILLE TN"}, {-6.0f, u"NEBRASKA"}, {-6.0f, u"NEVADA"}, {-6.0f, u"OKLAHOMA"},
    {-6.0f, u"REGINA"}, {-6.0f, u"S.DAKOTA"}, {-6.0f, u"S.SALVADOR"}, {-6.0f, u"SAN JOSÉ CR"},
    {-6.0f, u"St LOUIS"}, {-6.0f, u"WAGER BAY"}, {-6.0f, u"WINNIPEG"}, {-6.0f, u"WISCONSIN"},
    // -5 (45)
    {-5.0f, u"ATLANTA"}, {-5.0f, u"BAHAMAS"}, {-5.0f, u"BOGOTÁ"}, {-5.0f, u"BOSTON"},
    {-5.0f, u"CAYMANS"}, {-5.0f, u"COLOMBIA"}, {-5.0f, u"CONNECTICUT"}, {-5.0f, u"DELAWARE"},
    {-5.0f, u"DETROIT MI"}, {-5.0f, u"EASTERN"}, {-5.0f, u"ECUADOR"}, {-5.0f, u"EET"},
    {-5.0f, u"EST / EDT"}, {-5.0f, u"FLORIDA"}, {-5.0f, u"GEORGIA"}, {-5.0f, u"HAITI"},
    {-5.0f, u"HAVANA"}, {-5.0f, u"INDIANA"}, {-5.0f, u"IQALUIT"}, {-5.0f, u"JAMAICA"},
    {-5.0f, u"KNOXVILLE TN"}, {-5.0f, u"LIMA"}, {-5.0f, u"LOUISVILLE KY"}, {-5.0f, u"MAINE"},
    {-5.0f, u"MANAGUA"}, {-5.0f, u"MARYLAND"}, {-5.0f, u"MASSACHUSETTS"}, {-5.0f, u"N.CAROLINA"},
    {-5.0f, u"NEW JERSEY"}, {-5.0f, u"NEW YORK"}, {-5.0f, u"NewHAMPSHIRE"}, {-5.0f, u"NICARAGUA"},
    {-5.0f, u"OHIO"}, {-5.0f, u"OTTAWA"}, {-5.0f, u"P'SYLVANIA"}, {-5.0f, u"PERU"},
    {-5.0f, u"QUITO"}, {-5.0f, u"RHODE Is"}, {-5.0f, u"ROCHESTER MI"}, {-5.0f, u"S.CAROLINA"},
    {-5.0f, u"TORONTO"}, {-5.0f, u"VERMONT"}, {-5.0f, u"VIRGINIA"}, {-5.0f, u"W.VIRGINIA"},
    {-5.0f, u"WASH'TN DC"},
    // -4 (32)
    {-4.0f, u"ANTIGUA"}, {-4.0f, u"ARUBA"}, {-4.0f, u"AST / ADT"}, {-4.0f, u"ASUNCIÓN"},
    {-4.0f, u"ATLANTIC"}, {-4.0f, u"BARBADOS"}, {-4.0f, u"BARBUDA"}, {-4.0f, u"BERMUDA"},
    {-4.0f, u"CARACAS"}, {-4.0f, u"CATAMARCA"}, {-4.0f, u"DOMINICA"}, {-4.0f, u"GRENADA"},
    {-4.0f, u"GRENADINES"}, {-4.0f, u"GUADELOUPE"}, {-4.0f, u"GUYANA"}, {-4.0f, u"LA PAZ"},
    {-4.0f, u"LABRADOR"}, {-4.0f, u"MARTINIQUE"}, {-4.0f, u"MATO GROSSO"}, {-4.0f, u"MONTSERRAT"},
    {-4.0f, u"PANGNIRTUNG"}, {-4.0f, u"PUERTO RICO"}, {-4.0f, u"RORAIMA"}, {-4.0f, u"S.DOMINGO"},
    {-4.0f, u"SAN JUAN"}, {-4.0f, u"SEYCHELLES"}, {-4.0f, u"St.KITTS"}, {-4.0f, u"St.LUCIA"},
    {-4.0f, u"St.VINCENT"}, {-4.0f, u"TOBAGO"}, {-4.0f, u"TRINIDAD"}, {-4.0f, u"VIRGIN Is"},
    // -3.5 (2)
    {-3.5f, u"Newfoundland"}, {-3.5f, u"St JOHN'S"},
    // -3 (14)
    {-3.0f, u"Bns.AIRES"}, {-3.0f, u"BRASÍLIA"}, {-3.0f, u"CAYENNE"}, {-3.0f, u"FALKLANDS"},
    {-3.0f, u"GODTHÅB"}, {-3.0f, u"JUJUY"}, {-3.0f, u"MACEIO"}, {-3.0f, u"MENDOZA"},
    {-3.0f, u"MONTEVIDEO"}, {-3.0f, u"PARAMARIBO"}, {-3.0f, u"RIO de JANEIRO"},
    {-3.0f, u"St.PIERRE"}, {-3.0f, u"SURINAM"}, {-3.0f, u"URUGUAY"},
    // -2 (2)
    {-2.0f, u"FERNANDO dN"}, {-2.0f, u"S.GEORGIA Is"},
    // -1 (3)
    {-1.0f, u"AZORES"}, {-1.0f, u"CAPE VERDE"}, {-1.0f, u"E.GREENLAND"},
    // 0 (41)
    {0.0f, u"ACCRA"}, {0.0f, u"BELFAST"}, {0.0f, u"BISSAU"}, {0.0f, u"BRITAIN"},
    {0.0f, u"CANARIES"}, {0.0f, u"CASABLANCA"}, {0.0f, u"CEUTA"}, {0.0f, u"CHANNEL Is"},
    {0.0f, u"CONAKRY"}, {0.0f, u"DAKAR"}, {0.0f, u"DUBLIN"}, {0.0f, u"EDINBURGH"},
    {0.0f, u"EL-AAIUN"}, {0.0f, u"G.CANARIA"}, {0.0f, u"GAMBIA"}, {0.0f, u"GHANA"},
    {0.0f, u"GLASGOW"}, {0.0f, u"GMT / BST"}, {0.0f, u"GMT / UTC"}, {0.0f, u"GUINEA"},
    {0.0f, u"ICELAND"}, {0.0f, u"LANZAROTE"}, {0.0f, u"LIBERIA"}, {0.0f, u"LISBON"},
    {0.0f, u"LONDON"}, {0.0f, u"MADEIRA"}, {0.0f, u"MALI"}, {0.0f, u"MANCHESTER"},
    {0.0f, u"MAURITANIA"}, {0.0f, u"MONROVIA"}, {0.0f, u"MOROCCO"}, {0.0f, u"REYKJAVIK"},
    {0.0f, u"SENEGAL"}, {0.0f, u"St.HELENA"}, {0.0f, u"TANGER"}, {0.0f, u"TENERIFE"},
    {0.0f, u"TOGO"}, {0.0f, u"UK"}, {0.0f, u"UST"}, {0.0f, u"WET / WEST"}, {0.0f, u"ZULU TIME"},
    // +1 (75)
    {1.0f, u"ALBANIA"}, {1.0f, u"ALGERIA"}, {1.0f, u"ALGIERS"}, {1.0f, u"AMSTERDAM"},
    {1.0f, u"ANDORRA"}, {1.0f, u"ANGOLA"}, {1.0f, u"AUSTRIA"}, {1.0f, u"BALEARICS"},
    {1.0f, u"BANGUI"}, {1.0f, u"BARCELONA"}, {1.0f, u"BELGIUM"}, {1.0f, u"BELGRADE"},
    {1.0f, u"BERLIN"}, {1.0f, u"BERN"}, {1.0f, u"BOSNIA"}, {1.0f, u"BRUSSELS"}, {1.0f, u"BUDAPEST"},
    {1.0f, u"C.EUROPE"}, {1.0f, u"CET / CEST"}, {1.0f, u"CONGO"}, {1.0f, u"CORSICA"},
    {1.0f, u"DENMARK"}, {1.0f, u"FRANCE"}, {1.0f, u"GENEVA"}, {1.0f, u"GERMANY"},
    {1.0f, u"GIBRALTAR"}, {1.0f, u"GREEK IS."}, {1.0f, u"HAMBURG"}, {1.0f, u"HERZEGOVINA"},
    {1.0f, u"HOLLAND"}, {1.0f, u"HUNGARY"}, {1.0f, u"IBIZA"}, {1.0f, u"ITALY"}, {1.0f, u"KANO"},
    {1.0f, u"KINSHASA"}, {1.0f, u"LAGOS"}, {1.0f, u"LIBYA"}, {1.0f, u"LUANDA"},
    {1.0f, u"MACEDONIA"}, {1.0f, u"MADRID"}, {1.0f, u"MAJORCA"}, {1.0f, u"MALTA"},
    {1.0f, u"MENORCA"}, {1.0f, u"MILAN"}, {1.0f, u"MONACO"}, {1.0f, u"MUNICH"}, {1.0f, u"NAMIBIA"},
    {1.0f, u"NAPLES"}, {1.0f, u"NETHERLANDS"}, {1.0f, u"NIGERIA"}, {1.0f, u"NORWAY"},
    {1.0f, u"OSLO"}, {1.0f, u"PARIS"}, {1.0f, u"POLAND"}, {1.0f, u"PRAGUE"}, {1.0f, u"ROME"},
    {1.0f, u"SAN MARINO"}, {1.0f, u"SARAJEVO"}, {1.0f, u"SARDINIA"}, {1.0f, u"SERBIA"},
    {1.0f, u"SICILY"}, {1.0f, u"SKOPJE"}, {1.0f, u"SLOVENIA"}, {1.0f, u"SPAIN"},
    {1.0f, u"STOCKHOLM"}, {1.0f, u"SWEDEN"}, {1.0f, u"SWITZERLAND"}, {1.0f, u"THE HAGUE"},
    {1.0f, u"TIRANA"}, {1.0f, u"TRIPOLI"}, {1.0f, u"TUNISIA"}, {1.0f, u"VIENNA"},
    {1.0f, u"W.AFRICA"}, {1.0f, u"WARSAW"}, {1.0f, u"WINDHOEK"},
    // +2 (49)
    {2.0f, u"ANKARA"}, {2.0f, u"ATHENS"}, {2.0f, u"BANGUI"}, {2.0f, u"BEIRUT"},
    {2.0f, u"BUCHAREST"}, {2.0f, u"BULGARIA"}, {2.0f, u"C.AFRICA"}, {2.0f, u"CAIRO"},
    {2.0f, u"CAPETOWN"}, {2.0f, u"CAT"}, {2.0f, u"CYPRUS"}, {2.0f, u"DAMASCUS"},
    {2.0f, u"E.EUROPE"}, {2.0f, u"EET / EEST"}, {2.0f, u"EGYPT"}, {2.0f, u"ESTONIA"},
    {2.0f, u"FINLAND"}, {2.0f, u"GAZA"}, {2.0f, u"GREECE"}, {2.0f, u"HARARE"}, {2.0f, u"HEBRON"},
    {2.0f, u"HELSINKI"}, {2.0f, u"ISRAEL"}, {2.0f, u"ISTANBUL"}, {2.0f, u"JERUSALEM"},
    {2.0f, u"KALININGRAD"}, {2.0f, u"KHARTOUM"}, {2.0f, u"KIGALI"}, {2.0f, u"LEBANON"},
    {2.0f, u"LUSAKA"}, {2.0f, u"MAPUTO"}, {2.0f, u"MBABANE"}, {2.0f, u"MINSK"},
    {2.0f, u"MOZAMBIQUE"}, {2.0f, u"NICOSIA"}, {2.0f, u"PALESTINE"}, {2.0f, u"PRETORIA"},
    {2.0f, u"ROMANIA"}, {2.0f, u"RWANDA"}, {2.0f, u"S.AFRICA"}, {2.0f, u"SOFIA"}, {2.0f, u"SUDAN"},
    {2.0f, u"SWAZILAND"}, {2.0f, u"SYRIA"}, {2.0f, u"TALLINN"}, {2.0f, u"TEL AVIV"},
    {2.0f, u"TURKEY"}, {2.0f, u"ZAMBIA"}, {2.0f, u"ZIMBABWE"},
    // +3 (25)
    {3.0f, u"ADEN"}, {3.0f, u"BAGHDAD"}, {3.0f, u"BAHRAIN"}, {3.0f, u"CRIMEA"},
    {3.0f, u"DarEsSalaam"}, {3.0f, u"DOHA"}, {3.0f, u"E.AFRICA"}, {3.0f, u"ETHIOPIA"},
    {3.0f, u"IRAQ"}, {3.0f, u"KAMPALA"}, {3.0f, u"KENYA"}, {3.0f, u"KUWAIT"}, {3.0f, u"MECCA"},
    {3.0f, u"MOGADISHU"}, {3.0f, u"MOSCOW"}, {3.0f, u"MSK / MSD"}, {3.0f, u"MURMANSK"},
    {3.0f, u"NAIROBI"}, {3.0f, u"QATAR"}, {3.0f, u"RIYADH"}, {3.0f, u"SAUDI"}, {3.0f, u"SOMALIA"},
    {3.0f, u"TANZANIA"}, {3.0f, u"UGANDA"}, {3.0f, u"YEMEN"},
    // +3.5 (2)
    {3.5f, u"IRAN"}, {3.5f, u"TEHRÃN"},
    // +4 (13)
    {4.0f, u"ABU DHABI"}, {4.0f, u"AQTAU"}, {4.0f, u"ARMENIA"}, {4.0f, u"AZERBAIJAN"},
    {4.0f, u"DUBAI"}, {4.0f, u"MAURITIUS"}, {4.0f, u"MUSCAT"}, {4.0f, u"OMAN"}, {4.0f, u"SAMARA"},
    {4.0f, u"SEYCHELLES"}, {4.0f, u"TBLISI"}, {4.0f, u"VOLGOGRAD"}, {4.0f, u"YEREVAN"},
    // +4.5 (2)
    {4.5f, u"AFGHANISTAN"}, {4.5f, u"KABUL"},
    // +5 (7)
    {5.0f, u"CHIMKENT"}, {5.0f, u"ISLAMABAD"}, {5.0f, u"KARACHI"}, {5.0f, u"MALDIVES"},
    {5.0f, u"PAKISTAN"}, {5.0f, u"TASHKENT"}, {5.0f, u"UZBEKISTAN"},
    // +5.5 (9)
    {5.5f, u"BOMBAY"}, {5.5f, u"CALCUTTA"}, {5.5f, u"COLOMBO"}, {5.5f, u"INDIA"}, {5.5f, u"JAIPUR"},
    {5.5f, u"NEPAL (5:45)"}, {5.5f, u"NEW DELHI"}, {5.5f, u"RAJASTHAN"}, {5.5f, u"SRI LANKA"},
    // +6 (8)
    {6.0f, u"ALMA-ATA"}, {6.0f, u"BANGLADESH"}, {6.0f, u"BURMA"}, {6.0f, u"DHAKA"},
    {6.0f, u"KAZAKHSTAN"}, {6.0f, u"NOVOSIBIRSK"}, {6.0f, u"OMSK"}, {6.0f, u"RANGOON"},
    // +6.5 (1)
    {6.5f, u"COCOS"},
    // +7 (13)
    {7.0f, u"BANGKOK"}, {7.0f, u"CHRISTMAS Is"}, {7.0f, u"HANOI"}, {7.0f, u"INDIA"},
    {7.0f, u"JAKARTA"}, {7.0f, u"JAVA"}, {7.0f, u"KAMPUCHEA"}, {7.0f, u"KRAZNOYARSK"},
    {7.0f, u"PHNOM PENH"}, {7.0f, u"SAIGON"}, {7.0f, u"THAILAND"}, {7.0f, u"VIENTIANE"},
    {7.0f, u"VIETNAM"},
    // +8 (17)
    {8.0f, u"BEIJING"}, {8.0f, u"BRUNEI"}, {8.0f, u"HONG KONG"}, {8.0f, u"IRKUTSK"},
    {8.0f, u"K. LUMPUR"}, {8.0f, u"MALAYSIA"}, {8.0f, u"MANILA"}, {8.0f, u"MONGOLIA"},
    {8.0f, u"PERTH"}, {8.0f, u"SHANGHAI"}, {8.0f, u"SINGAPORE"}, {8.0f, u"TAIPEI"},
    {8.0f, u"U-PANDANG"}, {8.0f, u"ULAN BATOR"}, {8.0f, u"ULAN-UDE"}, {8.0f, u"URUMQI"},
    {8.0f, u"W.AUST."},
    // +9 (8)
    {9.0f, u"JAPAN"}, {9.0f, u"JAYAPURA"}, {9.0f, u"OSAKA"}, {9.0f, u"S.KOREA"}, {9.0f, u"SAPPORO"},
    {9.0f, u"SEOUL"}, {9.0f, u"TOKYO"}, {9.0f, u"YAKUTSK"},
    // +9.5 (5)
    {9.5f, u"ADELAIDE"}, {9.5f, u"ALICE SPR."}, {9.5f, u"DARWIN"}, {9.5f, u"N.TERR."},
    {9.5f, u"S.AUST."},
    // +10 (17)
    {10.0f, u"AGANA"}, {10.0f, u"AUST CAP TERR"}, {10.0f, u"BRISBANE"}, {10.0f, u"CAIRNS"},
    {10.0f, u"CANBERRA"}, {10.0f, u"GUAM"}, {10.0f, u"HOBART"}, {10.0f, u"LINDEMAN"},
    {10.0f, u"MELBOURNE"}, {10.0f, u"N.S.W"}, {10.0f, u"Pt.MORESBY"}, {10.0f, u"QUEENSLAND"},
    {10.0f, u"SAIPAN"}, {10.0f, u"SYDNEY"}, {10.0f, u"TRUK"}, {10.0f, u"VLADIVOSTOK"},
    {10.0f, u"YAP"},
    // +10.5 (1)
    {10.5f, u"LORD HOWE Is"},
    // +11 (6)
    {11.0f, u"MAGADAN"}, {11.0f, u"N.HEBRIDES"}, {11.0f, u"NOUMEA"}, {11.0f, u"PONAPE"},
    {11.0f, u"SOLOMON Is"}, {11.0f, u"VANATU"},
    // +11.5 (1)
    {11.5f, u"NORFOLK Is"},
    // +12 (7)
    {12.0f, u"AUCKLAND"}, {12.0f, u"FIJI"}, {12.0f, u"KAMCHATKA"}, {12.0f, u"KOSRAE"},
    {12.0f, u"KWAJALEIN"}, {12.0f, u"MAJURO"}, {12.0f, u"WELLINGTON"},
};
// clang-format on

} // namespace

// Returns the whole kPlaces array; the span takes its length from the array's initializer, so a
// row added to the table needs no other change here. The rows run zone by zone from -11 to +12,
// but PlacesFor scans every row and then sorts by ComparePlaces, so the order of rows inside a
// zone does not decide what is listed. Some names appear in two zones, such as TAHITI at -10 and
// -9, BANGUI at +1 and +2, SEYCHELLES at -4 and +4 and INDIA at +5.5 and +7, so a name alone does
// not fix one offset.
std::span<const PlaceEntry> PlacesTable() {
    // The array has static storage, so the span stays valid for the whole program. Every offset is
    // a whole or half hour, which a float holds exactly, so the exact comparison in PlacesFor
    // matches a row only when the caller passes that same value: 5.5f equals 5.5f. "NEPAL (5:45)"
    // is stored under 5.5, so it is listed with the +5.5 zone and is not found under any offset of
    // 5.75.
    return kPlaces;
}

} // namespace tiku
