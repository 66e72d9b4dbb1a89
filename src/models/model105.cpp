// The 105-state model: growth-factor and hormone signalling in one cell.
//
// Species (x1..x105; amounts in uM, time in s):
//   fixed amounts   x1 growth factor, x3 hormone, x12 early-gene promoter,
//                   x24 PIP2 pool, x95 nuclear pores, x96 store leak channels;
//                   x14, x28 reserved slots (constant, read by nothing)
//   accumulators    x2 internalised receptor, x8 internalised GPCR, x9
//                   degraded c-Fos and MKP1, x45 degraded SOS-P, x25
//                   degraded mRNA, x44 IP3 breakdown products, x46
//                   degraded c-Fos-P
//   receptor        x5 RTK, x4 GF:RTK (active)
//   Ras             x7 Grb2:SOS (cytosolic), x17 SOS (membrane GEF),
//                   x53 SOS-P, x54 ERK-PP:SOS, x26 Ras-GDP, x23 Ras-GTP,
//                   x27 SOS:Ras-GDP, x19 RasGAP, x22 RasGAP:Ras-GTP,
//                   x93 CaMKII:RasGAP, x98 RasGAP-P, x65 RasGRP,
//                   x66 RasGRP:2Ca (saturating GEF)
//   MAPK            x18 Raf, x29 Ras-GTP:Raf, x81 Raf-P (inhibited),
//                   x102 pAkt:Raf, x30/x31/x32 MEK/-P/-PP, x33 x34 Raf
//                   complexes, x35 PP2A, x36 x37 PP2A complexes,
//                   x38/x39/x40 ERK/-P/-PP, x41 x42 MEK complexes, x43 MKP3,
//                   x47 x48 MKP3 complexes
//   nucleus         x49 ERK-PP, x50 ERK, x6 MKP1, x51 MKP1:ERK-PP, x11
//                   Elk1, x13 Elk1-P, x52 ERK-PP:Elk1, x20 early-gene mRNA,
//                   x10 c-Fos, x94 ERK-PP:c-Fos, x97 c-Fos-P
//   hormone, Ca     x59 GPCR, x60 hormone:GPCR, x61 GPCR-P, x62 Gq-GDP,
//                   x64 Gq-GTP, x99 PLCb, x100 PLCb:Gq-GTP, x92 PLCg,
//                   x101 PLCg-P, x21 IP3, x15 IP3 receptor, x16 IP3R:3IP3
//                   (open), x58 cytosolic Ca, x105 store Ca, x63 pump,
//                   x74 pump:2Ca, x67 calmodulin, x68 Ca:CaM, x69 CaMKII,
//                   x70 CaMKII:Ca:CaM
//   PI3K, mTOR      x55 PI3K, x56 PI3K active, x103 S6K-P:PI3K, x57 PIP3,
//                   x71 PTEN, x72 PTEN:PIP3, x73 Akt, x75 Akt:PIP3, x76 PDK1,
//                   x77 PDK1:Akt:PIP3, x78 pAkt:PIP3, x79 pAkt, x80
//                   PP2A:pAkt, x82 TSC2, x83 pAkt:TSC2, x84 TSC2-P,
//                   x85 Rheb-GTP, x86 Rheb-GDP, x87 mTORC1, x88 Rheb:mTORC1,
//                   x89 S6K, x90 mTORC1:S6K, x91 S6K-P, x104 PDK1:S6K
//
// Reactions: thirty reversible bindings A + B <-> C, each with three
// consecutive parameters (bind below); enzymatic steps are a binding and a
// first-order release of the product; mass-action and first-order
// (de)phosphorylations, exchanges and releases; cooperative binding of three
// IP3 to their receptor and of two Ca to the pump and to RasGRP; Ca fluxes
// between store and cytosol through open IP3 receptors and leak channels,
// and nuclear import of ERK through the pores, each driven by a difference;
// one saturating, product-inhibited exchange of Ras-GDP by RasGRP. Ca:CaM
// stands in for calcineurin in dephosphorylating Elk1-P. Every
// conversion stands with opposite signs in the rows of both species, so the
// totals of each protein hold; synthesis, loss to the accumulators and the
// store volume (a tenth of the cytosol's: x105 gains 20 per pump cycle of
// two ions, and loses 10 per ion released) are the exceptions.
//
// Products are taken left to right as written, which fixes every result to
// the last bit.
#include "models/templated_odefun.h"

namespace model105 {

extern const int STATE_COUNT = 105;
extern const int PARAM_COUNT = 197;

template <class Real>
int odefun(sunrealtype, models::ReadOnlyOf<Real> x, models::ReadOnly p, models::WritableOf<Real> dx) {
  // xi + xj <-> xk with K = p(m), a = p(m + 1), b = p(m + 2): forward
  // (b + 1) a / K, backward a b.
  const auto bind = [&](int m, int i, int j, int k) {
    return (p(m + 2) + 1) * p(m + 1) * x(i) * x(j) / p(m) - p(m + 1) * p(m + 2) * x(k);
  };

  // Receptor, SOS and Ras. (The rows whose every bit is fixed are written
  // out in full below.)
  const Real sosRecruitment = p(4) * x(4) * x(7) + p(162) * x(7) - p(15) * x(17);
  const Real sosRasBinding = bind(19, 17, 26, 27);
  const Real gapRasBinding = bind(22, 19, 23, 22);
  const Real rafRasBinding = p(30) * x(18) * x(23) - p(31) * x(29);
  const Real erkSosBinding = bind(63, 40, 17, 54);
  const Real camkGapBinding = bind(78, 70, 19, 93);
  const Real gapReactivation = p(117) * x(98) + p(188) * x(35) * x(98);
  const Real grpCaBinding = (p(145) * x(65)) * (x(58) * x(58)) - p(146) * x(66);
  // Raf inhibition by Akt and ERK, relief by PP2A.
  const Real aktRafBinding = bind(81, 79, 18, 102);
  const Real rafInhibition = p(172) * x(40) * x(18) - p(126) * x(81) - p(181) * x(35) * x(81);
  // MEK and ERK phosphorylation cycles.
  const Real rafMekBinding = bind(33, 29, 30, 33);
  const Real rafMekPBinding = bind(6, 29, 31, 34);
  const Real pp2aMekPPBinding = bind(9, 35, 32, 36);
  const Real pp2aMekPBinding = bind(12, 35, 31, 37);
  const Real mekErkBinding = bind(37, 32, 38, 41);
  const Real mekErkPBinding = bind(40, 32, 39, 42);
  const Real mkpErkPPBinding = bind(43, 43, 40, 47);
  const Real mkpErkPBinding = bind(46, 43, 39, 48);
  const Real mekBasal = p(191) * x(30) - p(167) * x(31);
  const Real mekPPDephosphorylation = p(168) * x(32);
  const Real erkBasal = p(192) * x(38) - p(169) * x(39);
  const Real erkPPDephosphorylation = p(170) * x(40);
  // Nucleus.
  const Real erkPPImport = p(127) * x(95) * (x(40) - x(49));
  const Real erkImport = p(128) * x(95) * (x(38) - x(50));
  const Real mkp1Binding = bind(49, 6, 49, 51);
  const Real elkBinding = bind(60, 49, 11, 52);
  const Real fosBinding = bind(87, 49, 10, 94);
  const Real elkDephosphorylation = p(131) * x(13) + p(189) * x(68) * x(13) - p(193) * x(11);
  const Real transcription = p(132) * x(13) * x(12) + p(174) * x(12) + p(176) * x(97) * x(12);
  // Hormone receptor, Gq and PLC.
  const Real gpcrBinding = bind(66, 59, 3, 60);
  const Real gqActivation = p(140) * x(60) * x(62) + p(165) * x(62) - p(141) * x(64);
  const Real plcbBinding = bind(69, 99, 64, 100);
  const Real plcgActivation = p(143) * x(4) * x(92) + p(166) * x(92) - p(144) * x(101);
  // IP3 receptor, Ca and calmodulin.
  const Real pumpBinding = (p(85) * x(63)) * (x(58) * x(58)) - p(86) * x(74);
  const Real release = p(58) * x(16) * (x(105) - x(58));
  const Real leak = p(197) * x(96) * (x(105) - x(58));
  const Real camBinding = bind(72, 67, 58, 68);
  const Real camkBinding = bind(75, 69, 68, 70);
  // PI3K, Akt and mTORC1.
  const Real pi3kActivation = p(147) * x(4) * x(55) + p(177) * x(55) + p(184) * x(60) * x(55) +
                                p(185) * x(23) * x(55) - p(148) * x(56);
  const Real s6kPi3kBinding = bind(111, 91, 56, 103);
  const Real ptenBinding = bind(90, 71, 57, 72);
  const Real aktPip3Binding = bind(93, 73, 57, 75);
  const Real pdk1AktBinding = bind(96, 76, 75, 77);
  const Real pp2aAktBinding = bind(99, 35, 79, 80);
  const Real aktBasal = p(196) * x(73) - p(179) * x(79);
  const Real aktTscBinding = bind(102, 79, 82, 83);
  const Real tscPhosphorylation = p(173) * x(40) * x(82) + p(195) * x(82) - p(155) * x(84) -
                                    p(183) * x(35) * x(84);
  const Real rhebInactivation = p(156) * x(82) * x(85) + p(180) * x(85) - p(157) * x(86);
  const Real rhebMtorBinding = bind(105, 87, 85, 88);
  const Real mtorS6kBinding = bind(108, 88, 89, 90);
  const Real pdk1S6kBinding = bind(114, 76, 89, 104);
  const Real s6kDephosphorylation = p(159) * x(91) + p(182) * x(35) * x(91) - p(194) * x(89);

  dx(1) = 0;
  dx(2) = p(32) * x(4);
  dx(3) = 0;
  dx(4) = ((p(3) + 1) * p(2) * x(5) * x(1)) / p(1) - p(2) * p(3) * x(4) - x(4) * p(32);
  dx(5) = -(((p(3) + 1) * p(2) * x(5) * x(1)) / p(1) - p(2) * p(3) * x(4));
  dx(6) = p(134) * x(20) + p(186) * x(88) * x(20) - mkp1Binding + p(129) * x(51) - p(36) * x(6);
  dx(7) = -sosRecruitment + p(27) * x(53);
  dx(8) = p(139) * x(61) + p(164) * x(59);
  dx(9) = p(5) * x(10) + p(36) * x(6);
  dx(10) = p(135) * x(20) + p(187) * x(88) * x(20) - fosBinding + p(175) * x(97) - p(5) * x(10);
  dx(11) = -elkBinding + elkDephosphorylation;
  dx(12) = 0;
  dx(13) = p(130) * x(52) - elkDephosphorylation;
  dx(14) = 0;
  dx(15) = -((x(21) * x(21) * x(21)) * (p(56) * x(15)) - p(57) * x(16));
  dx(16) = (x(21) * x(21) * x(21)) * (p(56) * x(15)) - p(57) * x(16);
  dx(17) = sosRecruitment - sosRasBinding + p(25) * x(27) - erkSosBinding;
  dx(18) = -rafRasBinding - aktRafBinding - rafInhibition;
  dx(19) = -gapRasBinding + p(26) * x(22) - camkGapBinding + gapReactivation;
  dx(20) = transcription - p(133) * x(20);
  dx(21) = ((p(56) * x(15)) * (x(21) * x(21) * x(21)) - p(57) * x(16)) * (-3) + p(52) * x(101) +
           p(53) * x(100) - x(21) * p(55);
  dx(22) = gapRasBinding - p(26) * x(22);
  dx(23) = p(25) * x(27) +
           (p(18) * x(26) * x(66) / (p(17) + x(23)) -
            (((p(24) + 1) * p(23) * x(19) * x(23)) / p(22) - p(23) * p(24) * x(22))) -
           x(23) * p(29) - (p(30) * x(18) * x(23) - p(31) * x(29));
  dx(24) = 0;
  dx(25) = p(133) * x(20);
  dx(26) = x(23) * p(29) + p(26) * x(22) - x(26) * p(18) * x(66) / (p(17) + x(23)) -
           (((p(21) + 1) * p(20) * x(17) * x(26)) / p(19) - p(20) * p(21) * x(27));
  dx(27) = sosRasBinding - p(25) * x(27);
  dx(28) = 0;
  dx(29) = rafRasBinding - rafMekBinding + p(118) * x(33) - rafMekPBinding + p(119) * x(34);
  dx(30) = -rafMekBinding + p(121) * x(37) - mekBasal;
  dx(31) = p(118) * x(33) - rafMekPBinding + p(120) * x(36) - pp2aMekPBinding + mekBasal +
           mekPPDephosphorylation;
  dx(32) = p(119) * x(34) - pp2aMekPPBinding - mekErkBinding + p(122) * x(41) - mekErkPBinding +
           p(123) * x(42) - mekPPDephosphorylation;
  dx(33) = rafMekBinding - p(118) * x(33);
  dx(34) = rafMekPBinding - p(119) * x(34);
  dx(35) = -pp2aMekPPBinding + p(120) * x(36) - pp2aMekPBinding + p(121) * x(37) - pp2aAktBinding +
           p(153) * x(80);
  dx(36) = pp2aMekPPBinding - p(120) * x(36);
  dx(37) = pp2aMekPBinding - p(121) * x(37);
  dx(38) = -mekErkBinding + p(125) * x(48) - erkBasal - erkImport;
  dx(39) = p(122) * x(41) - mekErkPBinding + p(124) * x(47) - mkpErkPBinding + erkBasal +
           erkPPDephosphorylation;
  dx(40) = p(123) * x(42) - mkpErkPPBinding - erkSosBinding + p(16) * x(54) - erkPPDephosphorylation -
           erkPPImport;
  dx(41) = mekErkBinding - p(122) * x(41);
  dx(42) = mekErkPBinding - p(123) * x(42);
  dx(43) = -mkpErkPPBinding + p(124) * x(47) - mkpErkPBinding + p(125) * x(48);
  dx(44) = p(55) * x(21);
  dx(45) = p(28) * x(53);
  dx(46) = p(137) * x(97);
  dx(47) = mkpErkPPBinding - p(124) * x(47);
  dx(48) = mkpErkPBinding - p(125) * x(48);
  dx(49) = erkPPImport - mkp1Binding - elkBinding + p(130) * x(52) - fosBinding + p(136) * x(94) -
           p(171) * x(49);
  dx(50) = erkImport + p(129) * x(51) + p(171) * x(49);
  dx(51) = mkp1Binding - p(129) * x(51);
  dx(52) = elkBinding - p(130) * x(52);
  dx(53) = p(16) * x(54) - p(27) * x(53) - p(28) * x(53);
  dx(54) = erkSosBinding - p(16) * x(54);
  dx(55) = -pi3kActivation + p(160) * x(103);
  dx(56) = pi3kActivation - s6kPi3kBinding;
  dx(57) = p(149) * x(56) * x(24) - ptenBinding - aktPip3Binding + p(152) * x(78) - p(178) * x(57);
  dx(58) = release + leak + pumpBinding * (-2) + grpCaBinding * (-2) - camBinding;
  dx(59) = -gpcrBinding + p(163) * x(61) - p(164) * x(59);
  dx(60) = gpcrBinding - p(138) * x(60);
  dx(61) = p(138) * x(60) - p(139) * x(61) - p(163) * x(61);
  dx(62) = -gqActivation + p(142) * x(100);
  dx(63) = x(74) * p(59) - ((p(85) * x(63)) * (x(58) * x(58)) - p(86) * x(74));
  dx(64) = gqActivation - plcbBinding;
  dx(65) = -grpCaBinding;
  dx(66) = grpCaBinding;
  dx(67) = -camBinding;
  dx(68) = camBinding - camkBinding;
  dx(69) = -camkBinding;
  dx(70) = camkBinding - camkGapBinding + p(54) * x(93);
  dx(71) = -ptenBinding + p(150) * x(72);
  dx(72) = ptenBinding - p(150) * x(72);
  dx(73) = -aktPip3Binding + p(153) * x(80) - aktBasal;
  dx(74) = ((p(85) * x(63)) * (x(58) * x(58)) - p(86) * x(74)) - x(74) * p(59);
  dx(75) = aktPip3Binding - pdk1AktBinding + p(190) * x(35) * x(78);
  dx(76) = -pdk1AktBinding + p(151) * x(77) - pdk1S6kBinding + p(161) * x(104);
  dx(77) = pdk1AktBinding - p(151) * x(77);
  dx(78) = p(151) * x(77) - p(152) * x(78) - p(190) * x(35) * x(78);
  dx(79) = p(152) * x(78) - pp2aAktBinding - aktTscBinding + p(154) * x(83) - aktRafBinding +
           p(84) * x(102) + aktBasal;
  dx(80) = pp2aAktBinding - p(153) * x(80);
  dx(81) = p(84) * x(102) + rafInhibition;
  dx(82) = -aktTscBinding - tscPhosphorylation;
  dx(83) = aktTscBinding - p(154) * x(83);
  dx(84) = p(154) * x(83) + tscPhosphorylation;
  dx(85) = -rhebInactivation - rhebMtorBinding;
  dx(86) = rhebInactivation;
  dx(87) = -rhebMtorBinding;
  dx(88) = rhebMtorBinding - mtorS6kBinding + p(158) * x(90);
  dx(89) = -mtorS6kBinding - pdk1S6kBinding + s6kDephosphorylation;
  dx(90) = mtorS6kBinding - p(158) * x(90);
  dx(91) = p(158) * x(90) - s6kDephosphorylation - s6kPi3kBinding + p(160) * x(103) + p(161) * x(104);
  dx(92) = -plcgActivation;
  dx(93) = camkGapBinding - p(54) * x(93);
  dx(94) = fosBinding - p(136) * x(94);
  dx(95) = 0;
  dx(96) = 0;
  dx(97) = p(136) * x(94) - p(137) * x(97) - p(175) * x(97);
  dx(98) = p(54) * x(93) - gapReactivation;
  dx(99) = -plcbBinding + p(142) * x(100);
  dx(100) = plcbBinding - p(142) * x(100);
  dx(101) = plcgActivation;
  dx(102) = aktRafBinding - p(84) * x(102);
  dx(103) = s6kPi3kBinding - p(160) * x(103);
  dx(104) = pdk1S6kBinding - p(161) * x(104);
  dx(105) = (p(59) * x(74)) * 20 + ((-10 * p(58)) * x(16)) * (x(105) - x(58)) +
            ((p(197) * (-10)) * x(96)) * (x(105) - x(58));
  return 0;
}

ODEFUN_INSTANCES

}  // namespace model105
