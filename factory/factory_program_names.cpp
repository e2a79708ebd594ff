// Names of the factory programs, in bank order (259 entries, 3 to 24 characters each).
//
// Read by fillFactoryPresets while the preset system is constructed (host thread); plain constant
// data, nothing allocates. The storing side cuts names to 23 characters and a NUL.
#include "factory/factory_programs.h"

namespace tapestrine {

// clang-format off
namespace {

// Indexed by bank position, so the same name may repeat (several "*init" slots) without harm:
// lookups go by index, never by name. The array is sized by kFactoryProgramCount, so a longer list
// fails to compile, and a shorter one leaves the remaining slots as null pointers, which
// factoryProgramName would hand back as they are. The literals have static storage, so the
// pointers stay valid for the whole run.
const char* const kFactoryProgramNames[kFactoryProgramCount] = {
    "*init",  // 0
    "*init",  // 1
    "*init Simple Delay",  // 2
    "*init Filter Delay",  // 3
    "*init PingPong",  // 4
    "*init Flange",  // 5
    "*init Long Delay",  // 6
    "*init Reflection",  // 7
    "*init Modulation FX",  // 8
    "*init SFX",  // 9
    "3-Way Call",  // 10
    "Alien X Tom",  // 11
    "Anybody in There",  // 12
    "Bouncing of the Walls",  // 13
    "Follow Me",  // 14
    "Geronimo",  // 15
    "Head Hunters",  // 16
    "Night Cricket",  // 17
    "Noink! Noink!",  // 18
    "Pop goes the Weasel",  // 19
    "ReBound",  // 20
    "Repeat After Me",  // 21
    "Ring My Bell",  // 22
    "Voice Doubler",  // 23
    "Voice Doubler2",  // 24
    "Filtroid1",  // 25
    "Filtroid2",  // 26
    "Smooth Reverb1",  // 27
    "Smooth Reverb2",  // 28
    "Simple Delay",  // 29
    "Simple Filtered Del",  // 30
    "Simple Ping Pong",  // 31
    "Smooth Filtered Del",  // 32
    "Smooth Filtered Del2",  // 33
    "The Edge Panner",  // 34
    "The Edge Panner 2",  // 35
    "4th Note Ekoz",  // 36
    "Around Your Head",  // 37
    "Slow Whisper",  // 38
    "Steamy Voices",  // 39
    "Stereo Tap Dly",  // 40
    "Tap Tempo Reverb",  // 41
    "TapDly + Reverse",  // 42
    "TikiTiki",  // 43
    "8th Echo",  // 44
    "Triplet Tap",  // 45
    "Delay + Stereo Spread",  // 46
    "Early Echoes",  // 47
    "LLLL-RRRR",  // 48
    "Rich Solo",  // 49
    "Bell Phasor",  // 50
    "Liquid Wave",  // 51
    "Tiny Chorus",  // 52
    "ResoFlanger",  // 53
    "Blum Blum",  // 54
    "Boomerang",  // 55
    "Canned Fish",  // 56
    "Drowning Diver",  // 57
    "Leaky Pipe",  // 58
    "Plasma",  // 59
    "Wet Tail",  // 60
    "Jew's Harp",  // 61
    "Dot Ice",  // 62
    "Break Filter Delay",  // 63
    "Cave Tapper",  // 64
    "Colored Groove",  // 65
    "Shattering Room",  // 66
    "Cold & Hectic",  // 67
    "Nice Groove",  // 68
    "PhaseChorus",  // 69
    "Quarter Filter",  // 70
    "Right Lefter",  // 71
    "Filter Up",  // 72
    "Driven Heigths",  // 73
    "Far Away",  // 74
    "Could Be",  // 75
    "Rolling Echo",  // 76
    "Long + Nervous",  // 77
    "Modulating Groove",  // 78
    "Tapper",  // 79
    "Tonal Room",  // 80
    "Breathing Delay",  // 81
    "Abyss",  // 82
    "Answer",  // 83
    "Appears and disappears",  // 84
    "Atlatis",  // 85
    "Backward",  // 86
    "Beater",  // 87
    "Caverna Magica",  // 88
    "Chinese pingpong",  // 89
    "Connected",  // 90
    "Curious pingpong",  // 91
    "Dirty shot",  // 92
    "Ferromagnesium",  // 93
    "In my mind",  // 94
    "Kangaroo",  // 95
    "Lasery",  // 96
    "Maddub",  // 97
    "Malaga",  // 98
    "Malaga2",  // 99
    "Malaga3",  // 100
    "Martian",  // 101
    "Megabasser",  // 102
    "Mphasis",  // 103
    "Narrowly",  // 104
    "Perturbation",  // 105
    "Pipe",  // 106
    "Planer",  // 107
    "Planer2",  // 108
    "Planer3",  // 109
    "Planer4",  // 110
    "Power repeat",  // 111
    "RadioGaGa",  // 112
    "Remainder",  // 113
    "Rigoletto",  // 114
    "Robotix",  // 115
    "Show your dream",  // 116
    "South Pole",  // 117
    "Spacecraft",  // 118
    "Spy",  // 119
    "Steel cathedral",  // 120
    "Step by step",  // 121
    "SUB delay",  // 122
    "Swimming pool",  // 123
    "Tape error",  // 124
    "Waterfall of joy",  // 125
    "long long time ago...",  // 126
    "Refined Spring",  // 127
    "Refined Plate",  // 128
    "Heaven on earth",  // 129
    "Repeat it back",  // 130
    "Sweepy",  // 131
    "Sweet",  // 132
    "Waw",  // 133
    "Ambient Bass",  // 134
    "Chord Stabs",  // 135
    "Dense Lead",  // 136
    "Echoic Voice",  // 137
    "Groovy Perc",  // 138
    "Long BPF Multi",  // 139
    "Mellow Chords",  // 140
    "Multi Vocal Taps",  // 141
    "Saturated Space",  // 142
    "Singing Triplets",  // 143
    "*init",  // 144
    "*init",  // 145
    "*init",  // 146
    "*init",  // 147
    "*init",  // 148
    "*init",  // 149
    "*init",  // 150
    "*init",  // 151
    "PB00-Binson",  // 152
    "CB01-Binson",  // 153
    "PC00-VOX-LT-H5-6-FB6",  // 154
    "PD00-Mz-304-H5-6-FB6",  // 155
    "CD01-Mz-304-H5-6-FB6",  // 156
    "CD02-Mz-304-H5-6-FB6",  // 157
    "CD03-Mz-304-H5-6-FB6",  // 158
    "CD04-Mz-304-H5-6-FB6",  // 159
    "CD05-Mz-304-H5-6-FB6",  // 160
    "CD06-Mz-304-H5-6-FB6",  // 161
    "CD07-Mz-304-H5-6-FB6",  // 162
    "CD08-Mz-304-H5-6-FB6",  // 163
    "CD09-Mz-304-H5-6-FB6",  // 164
    "PE00-Mz-304-H4-5-6-FB6",  // 165
    "CE01-Mz-304-H4-5-6-FB6",  // 166
    "CE02-Mz-304-H4-5-6-FB6",  // 167
    "CE03-Mz-304-H4-5-6-FB6",  // 168
    "CE04-Mz-304-H4-5-6-FB6",  // 169
    "CE05-Mz-304-H4-5-6-FB6",  // 170
    "CE06-Mz-304-H4-5-6-FB6",  // 171
    "CE07-Mz-304-H4-5-6-FB6",  // 172
    "CE08-Mz-304-H4-5-6-FB6",  // 173
    "CE09-Mz-304-H4-5-6-FB6",  // 174
    "CE10-Mz-304-H4-5-6-FB6",  // 175
    "CE11-Mz-304-H4-5-6-FB6",  // 176
    "CE12-Mz-304-H4-5-6-FB6",  // 177
    "CE13-Mz-304-H4-5-6-FB6",  // 178
    "CE14-Mz-304-H4-5-6-FB6",  // 179
    "PF00-Mz-304-H3-4-5-6-FB6",  // 180
    "CF01-Mz-304-H3-4-5-6-FB6",  // 181
    "PG00-Mz-304-H2-6-FB5",  // 182
    "CG01-Mz-304-H2-6-FB5",  // 183
    "PH00-Mz-304-H2-3-4-5-FB5",  // 184
    "CH01-Mz-304-H2-3-4-5-FB5",  // 185
    "CH02-Mz-304-H2-3-4-5-FB5",  // 186
    "CH03-Mz-304-H2-3-4-5-FB5",  // 187
    "CH04-Mz-304-H2-3-4-5-FB5",  // 188
    "CH05-Mz-304-H2-3-4-5-FB5",  // 189
    "CH06-Mz-304-H2-3-4-5-FB5",  // 190
    "CH07-Mz-304-H2-3-4-5-FB5",  // 191
    "CH08-Mz-304-H2-3-4-5-FB5",  // 192
    "CH09-Mz-304-H2-3-4-5-FB5",  // 193
    "CH10-Mz-304-H2-3-4-5-FB5",  // 194
    "CH11-Mz-304-H2-3-4-5-FB5",  // 195
    "CH12-Mz-304-H2-3-4-5-FB5",  // 196
    "CH13-Mz-304-H2-3-4-5-FB5",  // 197
    "CH14-Mz-304-H2-3-4-5-FB5",  // 198
    "PJ00-Roland301-H2-4-5-FB",  // 199
    "CJ01-Roland301-H2-4-5-FB",  // 200
    "CJ02-Roland301-H2-4-5-FB",  // 201
    "CJ03-Roland301-H2-4-5-FB",  // 202
    "PK00-Mz-304-H2-5-6-FB5",  // 203
    "CK01-Mz-304-H2-5-6-FB5",  // 204
    "CK02-Mz-304-H2-5-6-FB5",  // 205
    "PL00-VOX-LT-H2-4-5-6-FB6",  // 206
    "CL01-VOX-LT-H2-4-5-6-FB6",  // 207
    "PM00-Mz-304-H4-6-FB5",  // 208
    "CM01-Mz-304-H4-6-FB5",  // 209
    "PN00-Mz-Em1-H1-2-3-4-FB4",  // 210
    "CN01-Mz-Em1-H1-2-3-4-FB4",  // 211
    "PO00-Mz-Em1-H3-FB3",  // 212
    "PP00-Mz-Em1-H1-3-4-FB2",  // 213
    "CP01-Mz-Em1-H1-3-4-FB2",  // 214
    "CP02-Mz-Em1-H1-3-4-FB2",  // 215
    "PQ00-Mz-Em1-H3-4-FB4",  // 216
    "CQ01-Mz-Em1-H3-4-FB4",  // 217
    "PR00-Mz-Em2-H1-2-3-4-FB4",  // 218
    "CR01-Mz-Em2-H1-2-3-4-FB4",  // 219
    "CR02-Mz-Em2-H1-2-3-4-FB4",  // 220
    "CR03-Mz-Em2-H1-2-3-4-FB4",  // 221
    "CR04-Mz-Em2-H1-2-3-4-FB4",  // 222
    "CR05-Mz-Em2-H1-2-3-4-FB4",  // 223
    "CR06-Mz-Em2-H1-2-3-4-FB4",  // 224
    "CR07-Mz-Em2-H1-2-3-4-FB4",  // 225
    "CR08-Mz-Em2-H1-2-3-4-FB4",  // 226
    "CR09-Mz-Em2-H1-2-3-4-FB4",  // 227
    "CR10-Mz-Em2-H1-2-3-4-FB4",  // 228
    "CR11-Mz-Em2-H1-2-3-4-FB4",  // 229
    "CR12-Mz-Em2-H1-2-3-4-FB4",  // 230
    "CR13-Mz-Em2-H1-2-3-4-FB4",  // 231
    "CR14-Mz-Em2-H1-2-3-4-FB4",  // 232
    "PS00-Mz-Em2-H2-3-4-FB4",  // 233
    "CS01-Mz-Em2-H2-3-4-FB4",  // 234
    "CS02-Mz-Em2-H2-3-4-FB4",  // 235
    "CS03-Mz-Em2-H2-3-4-FB4",  // 236
    "CS04-Mz-Em2-H2-3-4-FB4",  // 237
    "CS05-Mz-Em2-H2-3-4-FB4",  // 238
    "CS06-Mz-Em2-H2-3-4-FB4",  // 239
    "CS07-Mz-Em2-H2-3-4-FB4",  // 240
    "CS08-Mz-Em2-H2-3-4-FB4",  // 241
    "CS09-Mz-Em2-H2-3-4-FB4",  // 242
    "CS10-Mz-Em2-H2-3-4-FB4",  // 243
    "CS11-Mz-Em2-H2-3-4-FB4",  // 244
    "CS12-Mz-Em2-H2-3-4-FB4",  // 245
    "CS13-Mz-Em2-H2-3-4-FB4",  // 246
    "CS14-Mz-Em2-H2-3-4-FB4",  // 247
    "PT00-Mz-Em2-H4-FB4",  // 248
    "PU00-Mz-Em2-H3-4-FB4",  // 249
    "CU01-Mz-Em2-H3-4-FB4",  // 250
    "CU02-Mz-Em2-H3-4-FB4",  // 251
    "CU03-Mz-Em2-H3-4-FB4",  // 252
    "CU04-Mz-Em2-H3-4-FB4",  // 253
    "CU05-Mz-Em2-H3-4-FB4",  // 254
    "CU06-Mz-Em2-H3-4-FB4",  // 255
    "CU07-Mz-Em2-H3-4-FB4",  // 256
    "CU08-Mz-Em2-H3-4-FB4",  // 257
    "CU09-Mz-Em2-H3-4-FB4",  // 258
};

}  // namespace

// Returns a pointer into constant static data: the caller copies the text and must neither write
// through it nor free it.
const char* factoryProgramName(int index) {
    // Any index outside the table, for example -1 or kFactoryProgramCount itself, gets a
    // zero-length name instead of a read past either end of the array, so a caller that copies the
    // result never receives a null pointer from this check.
    if (index < 0 || index >= kFactoryProgramCount) return "";
    // An index in range returns that slot's literal as it stands: for index 2 that is "*init
    // Simple Delay". Any cut to the stored name length is left to the storing side.
    return kFactoryProgramNames[index];
}
// clang-format on

}  // namespace tapestrine
