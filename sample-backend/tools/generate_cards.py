#!/usr/bin/env python3
"""Writes the sample back-end's card catalogue: data/cards.json, data/keywords.json
and one card-face PNG per card under data/card-images/. Deterministic: the same
run always writes the same bytes."""

import json
import random
import struct
import zlib
from pathlib import Path

DATA = Path(__file__).resolve().parent.parent / "data"
SEED = 20240611

COMPANIES = [
    # name, id prefix, name prefix, base colour
    ("국민카드", "KB", "KB국민 ", (0xFF, 0xBC, 0x00)),
    ("롯데카드", "LO", "롯데 ", (0xD9, 0x1E, 0x2A)),
    ("우리카드", "WR", "우리 ", (0x00, 0x6E, 0xC8)),
    ("농협카드", "NH", "NH농협 ", (0x00, 0x9A, 0x4E)),
    ("신한카드", "SH", "신한카드 ", (0x00, 0x46, 0xA0)),
    ("현대카드", "HD", "현대카드 ", (0x22, 0x22, 0x22)),
    ("삼성카드", "SS", "삼성카드 ", (0x12, 0x4A, 0xB5)),
    ("하나카드", "HN", "하나 ", (0x00, 0x8C, 0x8C)),
]

PRODUCTS = [
    "노리", "탄탄대로", "청춘대로", "톡톡", "Deep Dream", "Mr.Life", "처음", "위시", "다담",
    "올바른", "카드의정석", "LOCA", "트래블로그", "taptap O", "iD SIMPLE", "ZERO Edition2",
    "M BOOST", "X Edition", "the Green", "디지로카", "굿데이", "스타일", "올림", "에브리원",
    "원더", "라이프", "플래티넘", "쇼핑앤", "모두의", "해피", "스마트", "알뜰", "드림",
    "다이렉트", "마이웨이", "트리플", "오하CHECK", "직장인", "주말엔", "K-패스",
]
SUFFIXES = ["", " 플러스", " II", " 에디션", " 포인트형", " 할인형"]

# category, (summary, content, type, place names) variants. The contents state
# their conditions as issuers write them: caps, minimums, counts, stages.
BENEFITS = [
    ("외식", [
        ("외식 10% 할인", "음식점 10% 청구할인, 건당 2만원 이상 결제 시, 월 최대 1만원 "
         "(전월실적 30만원 이상 시)", "할인", "음식점"),
        ("배달앱 5% 할인", "배달앱(배달의민족, 요기요, 쿠팡이츠) 5% 할인, 월 최대 5천원", "할인",
         "배달앱"),
        ("외식 2% 적립", "음식점, 배달앱 2% 포인트 적립, 월 적립한도 5천원", "적립",
         "음식점|배달앱")]),
    ("커피/간식", [
        ("카페 20% 할인", "커피전문점 20% 청구할인, 일 1회, 월 최대 5천원", "할인", "카페"),
        ("커피 3,000원 할인", "스타벅스 1만원 이상 결제 시 3,000원 할인 (월 2회)", "할인",
         "스타벅스"),
        ("카페 10% 적립", "커피전문점, 베이커리 10% 포인트 적립, 월 최대 3천원", "적립",
         "카페|베이커리")]),
    ("마트/편의점", [
        ("편의점 5% 할인", "편의점(GS25, CU, 세븐일레븐, 이마트24) 5% 청구할인, 월 최대 3천원",
         "할인", "편의점"),
        ("대형마트 5% 할인", "대형마트(이마트, 홈플러스, 롯데마트) 5% 청구할인, 건당 3만원 이상 "
         "결제 시, 전월실적 30만원 이상 시 월 5천원, 50만원 이상 시 월 1만원", "할인", "대형마트"),
        ("마트 3% 적립", "대형마트, 편의점 3% 적립, 월 최대 5천원", "적립", "대형마트|편의점")]),
    ("주유", [
        ("주유 리터당 60원 할인", "주유소 리터당 60원 할인, 월 최대 6천원", "할인", "주유"),
        ("주유 5% 할인", "주유소 5% 청구할인, 건당 최대 5천원, 월 최대 1만원", "할인", "주유"),
        ("주유 리터당 80포인트", "주유소 리터당 80포인트 적립 (전월실적 조건 없음)", "적립",
         "주유")]),
    ("통신", [
        ("통신요금 5,000원 할인", "통신요금 자동납부 시 월 5천원 할인 (월 1회)", "할인", "통신"),
        ("통신요금 10% 할인", "통신요금(SKT, KT, LG U+) 자동납부 10% 할인, 월 최대 7천원", "할인",
         "SKT|KT|LG U+")]),
    ("교통", [
        ("대중교통 10% 할인", "대중교통(버스, 지하철) 10% 할인, 월 최대 5천원", "할인",
         "대중교통"),
        ("택시 5% 적립", "택시 이용 5% 적립, 월 최대 3천원", "적립", "택시")]),
    ("쇼핑", [
        ("온라인쇼핑 5% 적립", "온라인쇼핑몰(쿠팡, 11번가, G마켓, SSG.COM) 5% 포인트 적립, 건당 "
         "2만원 이상 결제 시, 월 최대 1만원", "적립", "온라인쇼핑"),
        ("온라인쇼핑 7% 할인", "온라인쇼핑몰 7% 청구할인, 전월실적 30만원 이상 시 월 1만원, "
         "50만원 이상 시 월 2만원, 100만원 이상 시 월 3만원", "할인", "온라인쇼핑")]),
    ("여행/항공", [
        ("1,000원당 1마일 적립", "국내외 가맹점 1,000원당 1마일 적립 (적립 한도 없음)", "마일리지",
         "국내가맹점|해외가맹점"),
        ("항공 마일리지 2배", "항공권, 면세점 1,000원당 2마일 적립", "마일리지", "항공|면세점"),
        ("해외 가맹점 2% 할인", "해외 이용금액 2% 할인", "할인", "해외가맹점")]),
    ("영화/문화", [
        ("영화 4,000원 할인", "영화관(CGV, 메가박스, 롯데시네마) 1만원 이상 결제 시 4,000원 할인, "
         "월 2회", "할인", "영화"),
        ("문화 10% 할인", "영화, 공연 10% 할인, 월 최대 5천원", "할인", "영화|공연")]),
    ("의료", [("병원 5% 할인", "병원, 약국 5% 청구할인, 월 최대 5천원", "할인", "병원|약국")]),
    ("교육", [("교육 5% 할인", "학원, 온라인강의 5% 할인, 월 최대 1만원", "할인", "학원")]),
    ("포인트", [
        ("전가맹점 0.7% 적립", "국내외 전 가맹점 0.7% 포인트 적립 (전월실적 조건 없음, 적립 한도 "
         "없음)", "적립", "국내가맹점|해외가맹점"),
        ("전가맹점 1% 할인", "국내 전 가맹점 1% 할인, 월 최대 1만원", "할인", "국내가맹점")]),
]
# The everyday categories whose discounts some cards put under one ceiling.
SHARED_CAP_CATEGORIES = {"외식", "커피/간식", "마트/편의점", "교통", "통신", "영화/문화"}

KEYWORDS = {
    "카페": ["카페", "커피", "스타벅스", "커피빈", "투썸플레이스"],
    "커피": ["커피", "카페", "스타벅스", "커피빈"],
    "주유": ["주유", "주유소", "SK에너지", "GS칼텍스", "S-OIL", "현대오일뱅크"],
    "편의점": ["편의점", "GS25", "CU", "세븐일레븐"],
    "마트": ["마트", "이마트", "홈플러스", "롯데마트"],
    "통신": ["통신", "통신요금", "SKT", "KT", "LG U+"],
    "교통": ["교통", "대중교통", "버스", "지하철", "택시"],
    "영화": ["영화", "CGV", "메가박스", "롯데시네마"],
    "항공": ["항공", "마일", "대한항공", "아시아나항공"],
    "쇼핑": ["쇼핑", "쿠팡", "11번가", "G마켓", "무신사"],
    "외식": ["외식", "음식점", "배달앱", "패밀리레스토랑"],
}

FEES = [0, 0, 5000, 10000, 12000, 15000, 20000, 30000, 50000, 100000, 200000]
PERFORMANCE = [0, 200000, 300000, 300000, 400000, 500000, 1000000]
BRANDS = ["VISA|Mastercard", "국내전용|VISA", "Mastercard", "AMEX", "UnionPay|JCB",
          "VISA", "국내전용|Mastercard|", "BC Global||VISA"]


# The four cards of the app's built-in my-card list, so that their pictures and
# catalogue details exist too. Made with their own generator: the cards above
# stay the same bytes.
LIFE_SS = "통합 할인한도 월 2만원 (편의점, 카페, 배달앱 합산)"
LIFE_HN = "통합 할인한도 월 1만 5천원 (온라인 결제, 교통 합산)"
LIFE_KB = "생활 영역 합산 월 2만원 (주유, 대형마트, 통신요금)"
EXTRA_KG = "통합 적립한도 월 5천원 (커피, 영화 합산)"
MY_CARDS = [
    # id, company, name, base colour,
    # benefits (category, summary, content, type, place names), fee, min.
    # Their terms are those the issuer applies in the card's monthly documents.
    ("SS_00554_00", "삼성카드", "SC제일은행디지털 삼성카드", (0x12, 0x4A, 0xB5), [
        ("마트/편의점", "편의점 10% 할인",
         f"편의점 10% 청구할인, 건당 최대 2천원, 월 최대 5천원, {LIFE_SS}", "할인", "편의점"),
        ("커피/간식", "카페 20% 할인",
         f"커피전문점 20% 청구할인, 건당 최대 3천원, 월 최대 6천원, {LIFE_SS}", "할인", "카페"),
        ("외식", "배달앱 5% 할인",
         f"배달앱 5% 청구할인, 건당 최대 5천원, 월 최대 1만원, {LIFE_SS}", "할인", "배달앱"),
        ("쇼핑", "온라인쇼핑 5% 할인",
         "온라인쇼핑몰 5% 청구할인, 건당 최대 5천원, 월 최대 1만원", "할인", "온라인쇼핑"),
        ("포인트", "국내 가맹점 0.5% 적립",
         "전월실적 30만원 이상 시 국내 가맹점 0.5% 보너스포인트 중복 적립 (적립 한도 없음)", "적립",
         "국내가맹점"),
        ("여행/항공", "1,500원당 1마일 적립",
         "3·6·9·12월 이용분 국내 가맹점 1,500원당 1마일 중복 적립 (적립 한도 없음)", "마일리지",
         "국내가맹점")],
     15000, 300000),
    ("HN_00396_00", "하나카드", "카카오페이 APEACH(어피치) 카드", (0xF2, 0x8C, 0xA8), [
        ("마트/편의점", "편의점·카페 10% 할인",
         "편의점, 커피전문점 10% 청구할인, 건당 최대 1천원, 월 최대 5천원", "할인", "편의점|카페"),
        ("쇼핑", "온라인 결제 2% 할인",
         f"온라인쇼핑, 배달앱 카카오페이 결제 2% 할인, 월 최대 8천원, {LIFE_HN}", "할인",
         "온라인쇼핑|배달앱"),
        ("교통", "교통 10% 할인",
         f"대중교통(버스, 지하철), 택시, 철도 10% 할인, 건당 최대 1천원, 월 최대 7천원, {LIFE_HN}",
         "할인", "대중교통|택시|철도"),
        ("영화/문화", "구독·영화 10% 적립",
         "구독 서비스(넷플릭스, 유튜브 프리미엄), 영화 10% 포인트 적립, 건당 최대 3천원, 월 최대 "
         "3천원", "적립", "구독·OTT|영화")],
     10000, 300000),
    ("KB_00102_00", "국민카드", "BeV Ⅴ(베브 5)카드(포인트형)", (0x5B, 0x4B, 0x8A), [
        ("포인트", "구간별 최대 3% 적립",
         "국내외 가맹점 전월실적 40만원 이상 1%, 80만원 이상 2%, 120만원 이상 3% 기본 적립, 다른 "
         "혜택과 중복 (적립 한도 없음)", "적립", "국내가맹점"),
        ("주유", "주유 5% 적립",
         f"주유소 5% 추가 적립, 건당 최대 4천원, 월 최대 1만원, {LIFE_KB}", "적립", "주유"),
        ("마트/편의점", "대형마트 5% 적립",
         f"대형마트(이마트, 홈플러스, 롯데마트) 5% 추가 적립, 건당 최대 5천원, 월 최대 1만원, "
         f"{LIFE_KB}", "적립", "대형마트"),
        ("통신", "통신요금 10% 적립",
         f"통신요금 자동납부 10% 추가 적립, {LIFE_KB}", "적립", "통신")],
     20000, 400000),
    ("KB_00182_00", "국민카드", "KB국민 가온 올포인트카드", (0xFF, 0xBC, 0x00), [
        ("포인트", "전가맹점 0.7% 적립",
         "실적 조건 없이 국내외 전 가맹점 0.7% 적립 (적립 한도 없음)", "적립", "국내가맹점"),
        ("커피/간식", "커피 10% 적립",
         f"커피전문점 10% 추가 적립, 건당 최대 1천원, 월 최대 3천원, {EXTRA_KG}", "적립", "카페"),
        ("영화/문화", "영화 2,000원 적립",
         f"영화관 2,000원 추가 적립 (월 1회), {EXTRA_KG}", "적립", "영화")],
     5000, 0),
]


def my_card_entries(images):
    """The catalogue entries and card faces of MY_CARDS."""
    rng = random.Random("quendra-my-cards")
    entries = []
    for card_id, company, name, colour, benefits, fee, performance in MY_CARDS:
        summaries = [{"benefit_category": c, "benefit_summary": s}
                     for c, s, _, _, _ in benefits]
        details = [{"benefit_category": c, "benefit_summary_simple": s,
                    "benefit_category_details": p, "benefit_content_simple": t,
                    "benefit_type": k} for c, s, t, k, p in benefits]
        entries.append({
            "qd_card_id": card_id,
            "qd_card_name": name,
            "title_benefit_summary": ", ".join(s["benefit_summary"] for s in summaries[:2]),
            "card_image_url": f"/card-images/{card_id}.png",
            "card_page_url": f"/card-pages/{card_id}",
            "monthly_performance_min": man_won(performance),
            "qd_card_company": company,
            "benefit_summary_info": {"benefit_summary_info_list": summaries},
            "benefit_detail_info": {"benefit_summary_info_list": details},
            "issuable_flag": "1",
            "annual_fee_summary_info": {"brand_list": "VISA|Mastercard",
                                        "domestic_annual_fee": won(fee),
                                        "overseas_annual_fee": won(fee + 3000)},
            "card_image_format": "가로형",
            "card_type": "01",
        })
        (images / f"{card_id}.png").write_bytes(card_face(colour, True, rng.randint(8, 24)))
    return entries


def won(amount):
    return "없음" if amount == 0 else f"{amount:,}원"


def man_won(amount):
    return "없음" if amount == 0 else f"{amount // 10000}만원"


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def card_face(colour, landscape, accent):
    width, height = (340, 214) if landscape else (214, 340)
    dark = tuple(max(0, c - 48) for c in colour)
    chip = (0xD4, 0xAF, 0x37)

    def pixel(x, y):
        u, v = (x, y) if landscape else (y, width - 1 - x)
        if 30 <= u < 80 and 70 <= v < 110:
            return chip
        if 150 <= v < 150 + accent:
            return dark
        if u >= 270 and v < 40:
            return (0xFF, 0xFF, 0xFF)
        return colour
    return png(width, height, pixel)


def main():
    rng = random.Random(SEED)
    # Shared ceilings come from their own sequence: the cards above keep their draws.
    shared_rng = random.Random(SEED + 1)
    cards = []
    images = DATA / "card-images"
    images.mkdir(parents=True, exist_ok=True)
    for company, code, prefix, colour in COMPANIES:
        names = set()
        for index in range(30):
            card_type = rng.choices(["01", "02", "03"], weights=[6, 3, 1])[0]
            while True:
                name = prefix + rng.choice(PRODUCTS) + rng.choice(SUFFIXES)
                name += " 체크카드" if card_type == "02" else " 카드"
                if name not in names:
                    names.add(name)
                    break
            card_id = f"{code}_{100 + index * 7:05d}_00"
            picked = rng.sample(BENEFITS, rng.randint(3, 6))
            summaries, details = [], []
            for category, variants in picked:
                summary, content, kind, places = rng.choice(variants)
                summaries.append({"benefit_category": category, "benefit_summary": summary})
                details.append({
                    "benefit_category": category,
                    "benefit_summary_simple": summary,
                    "benefit_category_details": places,
                    "benefit_content_simple": content,
                    "benefit_type": kind,
                })
            everyday = [d for d in details if d["benefit_type"] == "할인"
                        and d["benefit_category"] in SHARED_CAP_CATEGORIES]
            if len(everyday) >= 2 and shared_rng.random() < 0.5:
                cap = shared_rng.choice([1, 2, 3])
                listed = ", ".join(d["benefit_category"] for d in everyday)
                for d in everyday:
                    d["benefit_content_simple"] += f", 통합 할인한도 월 {cap}만원 ({listed} 합산)"
            fee = 0 if card_type == "02" else rng.choice(FEES)
            overseas = fee + (3000 if fee else 0)
            performance = rng.choice(PERFORMANCE)
            landscape = rng.random() < 0.8
            fees = {"brand_list": rng.choice(BRANDS), "domestic_annual_fee": won(fee)}
            if rng.random() < 0.85:
                fees["overseas_annual_fee"] = won(overseas)
            cards.append({
                "qd_card_id": card_id,
                "qd_card_name": name,
                "title_benefit_summary": ", ".join(s["benefit_summary"] for s in summaries[:2]),
                "card_image_url": f"/card-images/{card_id}.png",
                "card_page_url": f"/card-pages/{card_id}",
                "monthly_performance_min": man_won(performance),
                "qd_card_company": company,
                "benefit_summary_info": {"benefit_summary_info_list": summaries},
                "benefit_detail_info": {"benefit_summary_info_list": details},
                "issuable_flag": "1" if rng.random() < 0.9 else "0",
                "annual_fee_summary_info": fees,
                "card_image_format": "가로형" if landscape else "세로형",
                "card_type": card_type,
            })
            tint = tuple(min(255, max(0, c + rng.randint(-30, 30))) for c in colour)
            (images / f"{card_id}.png").write_bytes(card_face(tint, landscape, rng.randint(8, 24)))
    cards += my_card_entries(images)
    text = json.dumps({"cards": cards}, ensure_ascii=False, indent=1) + "\n"
    (DATA / "cards.json").write_text(text, encoding="utf-8")
    keywords = json.dumps({"synonyms": KEYWORDS}, ensure_ascii=False, indent=1) + "\n"
    (DATA / "keywords.json").write_text(keywords, encoding="utf-8")
    print(f"{len(cards)} cards written to {DATA}")


if __name__ == "__main__":
    main()
