#!/usr/bin/env python3
"""Writes the four my-card detail documents served by the sample back-end.

Deterministic: the same script always writes the same bytes. Each document
holds the monthly performance ("실적") and benefit records of one card for
2022-04..2022-09 and 2026-04..2026-09. The back-end serves the 2026 months as
months of the current calendar year.

The 2026 months also hold the rarer cases the screens draw: a per-approval
group without a limit, one whose approvals earned nothing, cancelled
purchases, a month with three performances, titles too long for one line,
merged records of different stages and a benefit month without performances.

    python3 sample-backend/tools/generate_my_card_documents.py [output dir]
"""

import json
import os
import random
import sys

CURRENT_YEAR = 2026
MONTHS = [(2022, m) for m in range(4, 10)] + [(CURRENT_YEAR, m) for m in range(4, 10)]
LONG_TITLE = ("전월 이용실적 구간별 국내외 전 가맹점 포인트 기본 적립 및 생활 영역 추가 적립 "
              "(주유·대형마트·통신요금, 상세 조건은 카드사 홈페이지 참고)")

# (name, category)
MERCHANTS = [
    ("GS25 역삼점", "편의점"), ("CU 선릉역점", "편의점"), ("세븐일레븐 테헤란점", "편의점"),
    ("스타벅스 강남R점", "카페"), ("투썸플레이스 삼성점", "카페"), ("이디야커피 대치점", "카페"),
    ("쿠팡", "온라인"), ("11번가", "온라인"), ("G마켓", "온라인"), ("SSG.COM", "온라인"),
    ("배달의민족", "배달"), ("요기요", "배달"), ("쿠팡이츠", "배달"),
    ("이마트 성수점", "마트"), ("홈플러스 잠실점", "마트"), ("롯데마트 서울역점", "마트"),
    ("SK에너지 역삼주유소", "주유"), ("GS칼텍스 삼성로주유소", "주유"),
    ("서울교통공사", "교통"), ("카카오T", "교통"), ("코레일", "교통"),
    ("CGV 용산아이파크몰", "영화"), ("롯데시네마 월드타워", "영화"),
    ("올리브영 강남본점", "쇼핑"), ("다이소 역삼점", "쇼핑"), ("교보문고 광화문점", "쇼핑"),
    ("KT 통신요금", "통신"), ("넷플릭스", "구독"), ("유튜브 프리미엄", "구독"),
]
AMOUNT_RANGE = {
    "편의점": (1_200, 18_000), "카페": (4_100, 23_000), "온라인": (9_900, 189_000),
    "배달": (14_000, 48_000), "마트": (23_000, 164_000), "주유": (40_000, 90_000),
    "교통": (1_250, 32_000), "영화": (11_000, 38_000), "쇼핑": (3_000, 76_000),
    "통신": (49_000, 69_000), "구독": (10_900, 17_000),
}
EXCLUSIONS = ["할부", "상품권 구매", "해외 결제", "세금 납부", "무이자 할부"]


def won_text(amount):
    """The back-end's own formatting: whole 만원 units when possible."""
    if amount == 0:
        return "0원"
    if amount % 10_000 == 0:
        return f"{amount // 10_000:,}만원"
    return f"{amount:,}원"


def period(year, month):
    last = [31, 29 if year % 4 == 0 else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1]
    return f"{year}.{month:02d}.01 ~ {year}.{month:02d}.{last}", last


def make_approvals(rng, prefix, year, month, target, excluded_share):
    """Purchases of a month until the admitted spending reaches target."""
    _, last = period(year, month)
    approvals, admitted, seq = [], 0, 0
    while admitted < target:
        seq += 1
        name, category = rng.choice(MERCHANTS)
        low, high = AMOUNT_RANGE[category]
        amount = rng.randrange(low, high, 100)
        excluded = rng.random() < excluded_share
        reason = rng.choice(EXCLUSIONS) if excluded else ""
        if reason in ("할부", "무이자 할부"):
            amount = rng.randrange(300_000, 1_200_000, 1_000)
        approvals.append({
            "tran_id": f"{prefix}{year % 100:02d}{month:02d}{seq:04d}",
            "merchant_name": name,
            "approved_amt": amount,
            "perf_included_amt": 0 if excluded else amount,
            "perf_exclusion_reason": reason,
            "benf_exclusion_reason": "",
            "approved_dtime": "",
            "category": category,
        })
        if not excluded:
            admitted += amount
    days = sorted(rng.randint(1, last) for _ in approvals)
    for approval, day in zip(approvals, days):
        approval["approved_dtime"] = (f"{year}{month:02d}{day:02d}"
                                      f"{rng.randint(7, 23):02d}{rng.randint(0, 59):02d}"
                                      f"{rng.randint(0, 59):02d}")
    # The back-end lists them newest first; the app sorts by time itself.
    approvals.sort(key=lambda a: a["approved_dtime"], reverse=True)
    return approvals


def public(approval, **extra):
    record = {k: v for k, v in approval.items() if k != "category"}
    record.update(extra)
    return record


def performance(title, bins, approvals, year, month, no_requirement=False):
    text, _ = period(year, month)
    admitted = sum(a["perf_included_amt"] for a in approvals)
    stages = []
    for i, (bin_no, start) in enumerate(bins):
        nxt = won_text(bins[i + 1][1]) if i + 1 < len(bins) else ""
        stages.append({"bin_no": bin_no, "bin_start_amt": won_text(start),
                       "next_bin_start_amt": nxt})
    reached = [bin_no for bin_no, start in bins if admitted >= start]
    return {
        "rep_benf_desc_simple": title,
        "perf_benf_period_desc": f"{month}월 1일 ~ {month}월 말일 이용금액 기준",
        "perf_sum_period": text,
        "perf_bins": stages,
        "card_approval_details": [public(a) for a in approvals],
        "perf_bin_no": reached[-1] if reached else bins[0][0],
        "perf_sum_amt": "무실적 충족" if no_requirement else won_text(admitted),
    }


def pct(rate):
    return lambda amount: amount * rate // 100


def detail(desc, stage, per_approval, approvals, earn, per_approval_cap, detail_cap):
    """One benefit detail; per approval ("건별") or on the month's sum."""
    earned, total, records = [], 0, []
    for a in sorted(approvals, key=lambda a: a["approved_dtime"]):
        points = min(earn(a["approved_amt"]), per_approval_cap)
        if detail_cap:
            points = max(0, min(points, detail_cap - total))
        total += points
        earned.append((a, points))
    for a, points in earned:
        reason = "" if points or not detail_cap else "한도 초과"
        records.append(public(a, benf_pts_int=points, benf_exclusion_reason=reason))
    key = "each_approval_details" if per_approval else "sum_approval_details"
    if not per_approval:
        total = earn(sum(a["approved_amt"] for a in approvals))
        if detail_cap:
            total = min(total, detail_cap)
        for r in records:
            r["benf_pts_int"] = 0
    other = "sum_approval_details" if per_approval else "each_approval_details"
    return {
        "benf_desc_simple": desc,
        "perf_bin_index": stage,
        "benf_apply_base": "건별" if per_approval else "합산",
        other: [],
        key: records,
        "benf_pts_sum_int": total,
    }, total


def group(desc, limit, details, lmt_type="월간"):
    used = sum(total for _, total, _ in details)
    if 0 < limit <= 999_999:
        used = min(used, limit)
    return {
        "benf_lmt_type": lmt_type,
        "benf_lmt_desc_simple": desc,
        "benf_lmt_amt_int": limit,
        "benf_lmt_amt": won_text(limit) if limit else "무제한",
        "used_benf_lmt_amt_int": used,
        "benf_calc_detail_list": [d for d, _, _ in details],
        "lower_benf_lmt_result_list": [{"benf_lmt_amt_int": cap} for _, _, cap in details],
    }, used


def with_cap(pair, cap):
    """The detail with the limit that the group lists for it."""
    return pair[0], pair[1], cap


def monthly_benefit(year, month, benf_type, groups):
    return {
        "benf_yyyymm": f"{year}{month:02d}",
        "benf_type": benf_type,
        "benf_pts_sum_int": sum(used for _, used in groups),
        "benf_lmt_result_list": [g for g, _ in groups],
    }


def of(approvals, *categories):
    return [a for a in approvals if a["perf_included_amt"] > 0 and a["category"] in categories]


def samsung(rng, year, month, index):
    """Stages numbered from 0, two performances a month, discount + points + mileage."""
    target = [180_000, 420_000, 760_000, 350_000, 820_000, 640_000][index % 6]
    approvals = make_approvals(rng, "SS", year, month, target, 0.15)
    online = [a for a in approvals if a["category"] in ("온라인", "배달", "구독")]
    perfs = [
        performance("전월실적 30만원 이상 시 생활 할인", [(0, 0), (1, 300_000), (2, 700_000)],
                    approvals, year, month),
        # A second requirement of the same month; its approvals also count above.
        performance("온라인 결제 10만원 이상 시 추가 할인", [(0, 0), (1, 100_000)],
                    online, year, month),
    ]
    if (year, month) == (CURRENT_YEAR, 8):
        abroad = [a for a in approvals if a["category"] in ("쇼핑", "영화")]
        perfs.append(performance("쇼핑·문화 5만원 이상 시 추가 할인", [(1, 0), (2, 50_000)],
                                 abroad, year, month))
    stage = perfs[0]["perf_bin_no"]
    admitted = [a for a in approvals if a["perf_included_amt"] > 0]
    discount = [
        group("생활 영역 할인 통합한도", 20_000 if stage < 2 else 30_000, [
            with_cap(detail("편의점 10% 할인", stage, True, of(approvals, "편의점"), pct(10),
                            2_000, 5_000), 5_000),
            with_cap(detail("카페 20% 할인", stage, True, of(approvals, "카페"), pct(20), 3_000,
                            6_000), 6_000),
            with_cap(detail("배달앱 5% 할인", stage, True, of(approvals, "배달"), pct(5), 5_000,
                            10_000), 10_000),
        ]),
        group("온라인 쇼핑 할인", 10_000, [
            with_cap(detail("온라인 쇼핑 5% 할인", stage, True, of(approvals, "온라인"), pct(5),
                            5_000, 0), 0),
        ]),
    ]
    if (year, month) == (CURRENT_YEAR, 7):
        discount.append(group("생활 건별 즉시할인", 0, [
            with_cap(detail("교통·편의점·카페 건당 100원 할인", stage, True,
                            of(approvals, "교통", "편의점", "카페"),
                            lambda _: 100, 100, 0), 0),
        ]))
    benefits = [monthly_benefit(year, month, "할인", discount)]
    if stage > 0:
        benefits.append(monthly_benefit(year, month, "포인트", [
            group("보너스포인트 기본 적립", 0, [
                with_cap(detail("국내 가맹점 0.5% 적립", stage, False, admitted,
                                lambda amount: amount * 5 // 1_000, 10**9, 0), 0),
            ]),
        ]))
    if month in (6, 9):
        # This year the mileage belongs to the top stage, whatever stage was reached.
        mileage_stage = 2 if year == CURRENT_YEAR else stage
        benefits.append(monthly_benefit(year, month, "마일리지", [
            group("스카이패스 마일리지", 5_000_000, [
                with_cap(detail("1,500원당 1마일리지", mileage_stage, False, admitted,
                                lambda amount: amount // 1_500, 10**9, 0), 0),
            ]),
        ]))
    return perfs, benefits


def hana(rng, year, month, index):
    """Stages numbered from 1; a limit reached exactly; months without benefits."""
    target = [90_000, 310_000, 520_000, 260_000, 480_000, 560_000][index % 6]
    approvals = make_approvals(rng, "HN", year, month, target, 0.2)
    if month == 9:
        # Enough convenience-store spending to use the whole limit.
        extra = [{
            "tran_id": f"HX{year % 100:02d}09{day:04d}", "merchant_name": "GS25 판교역점",
            "approved_amt": 12_000, "perf_included_amt": 12_000, "perf_exclusion_reason": "",
            "benf_exclusion_reason": "", "approved_dtime": f"{year}09{day:02d}083000",
            "category": "편의점",
        } for day in range(22, 28)]
        approvals = sorted(approvals + extra, key=lambda a: a["approved_dtime"], reverse=True)
    perfs = [performance("전월실적 30만원 이상 시 할인 적용",
                         [(1, 0), (2, 300_000), (3, 500_000)], approvals, year, month)]
    stage = perfs[0]["perf_bin_no"]
    if month == 4:
        return perfs, []  # the month's benefits are not settled yet
    discount = [
        group("편의점·카페 할인", 5_000, [
            with_cap(detail("편의점·카페 10% 할인", stage, True, of(approvals, "편의점", "카페"),
                            pct(10), 1_000, 5_000), 5_000),
        ]),
        group("카카오페이 결제 할인", 15_000, [
            with_cap(detail("온라인 결제 2% 할인", stage, False, of(approvals, "온라인", "배달"),
                            pct(2), 10**9, 8_000), 8_000),
            with_cap(detail("교통 10% 할인", stage, True, of(approvals, "교통"), pct(10), 1_000,
                            7_000), 7_000),
        ]),
    ]
    points = [group("카카오페이 포인트", 3_000, [
        with_cap(detail("구독·영화 10% 적립", stage, True, of(approvals, "구독", "영화"), pct(10),
                        3_000, 3_000), 3_000),
    ])]
    if (year, month) == (CURRENT_YEAR, 6):
        # Purchases that qualified but fell under the minimum amount: nothing earned.
        points.append(group("쇼핑 건별 적립 (건당 10만원 이상)", 2_000, [
            with_cap(detail("쇼핑 10만원 이상 결제 시 1% 적립", stage, True,
                            of(approvals, "쇼핑", "편의점"), lambda _: 0, 1_000, 2_000), 2_000),
        ]))
    return perfs, [monthly_benefit(year, month, "할인", discount),
                   monthly_benefit(year, month, "포인트", points)]


def bev(rng, year, month, index):
    """Stages numbered from 0 up to 3; the highest stage reached in some months."""
    target = [150_000, 450_000, 900_000, 600_000, 1_000_000, 1_350_000][index % 6]
    approvals = make_approvals(rng, "KB", year, month, target, 0.1)
    if (year, month) == (CURRENT_YEAR, 8):
        approvals = sorted(approvals + refunds(approvals, year, month), reverse=True,
                           key=lambda a: a["approved_dtime"])
    long_titles = (year, month) == (CURRENT_YEAR, 9)
    perfs = [performance(LONG_TITLE if long_titles else "전월실적 구간별 포인트 적립",
                         [(0, 0), (1, 400_000), (2, 800_000), (3, 1_200_000)],
                         approvals, year, month)]
    stage = perfs[0]["perf_bin_no"]
    admitted = [a for a in approvals if a["perf_included_amt"] > 0]
    points = [
        group(LONG_TITLE if long_titles else "기본 적립 (한도 없음)", 99_999_999, [
            with_cap(detail(f"국내외 가맹점 {stage}% 적립" + (" " + LONG_TITLE if long_titles
                                                              else ""),
                            stage, False, admitted, pct(stage), 10**9, 0), 0),
        ]),
        group("생활 영역 추가 적립", 20_000, [
            with_cap(detail("주유 5% 적립", stage, True, of(approvals, "주유"), pct(5), 4_000,
                            10_000), 10_000),
            with_cap(detail("대형마트 5% 적립", stage, True, of(approvals, "마트"), pct(5), 5_000,
                            10_000), 10_000),
            with_cap(detail("통신요금 10% 적립", stage, False, of(approvals, "통신"), pct(10),
                            10**9, 150_000), 150_000),
        ]),
    ]
    return perfs, [monthly_benefit(year, month, "포인트", points)]


def gaon(rng, year, month, index):
    """No spending requirement ("무실적 충족"); one month without any purchase."""
    quiet = (year, month) == (2026, 5)
    approvals = [] if quiet else make_approvals(rng, "KG", year, month,
                                                [120_000, 240_000, 80_000][index % 3], 0.1)
    perfs = [performance("실적 조건 없이 포인트 적립", [(1, 0)], approvals, year, month,
                         no_requirement=True)]
    admitted = [a for a in approvals if a["perf_included_amt"] > 0]
    points = [
        group("올포인트 기본 적립", 0, [
            with_cap(detail("전 가맹점 0.7% 적립", 1, False, admitted,
                            lambda amount: amount * 7 // 1_000, 10**9, 0), 0),
        ]),
        group("커피·영화 추가 적립", 5_000, [
            with_cap(detail("커피 전문점 10% 적립", 1, True, of(approvals, "카페"), pct(10), 1_000,
                            3_000), 3_000),
            with_cap(detail("영화 2,000원 적립", 1, True, of(approvals, "영화"), lambda _: 2_000,
                            2_000, 2_000), 2_000),
        ]),
    ]
    return perfs, [monthly_benefit(year, month, "포인트", points)]


def refunds(approvals, year, month):
    """A cancellation and a partial refund of two purchases: negative amounts."""
    bought = [a for a in approvals if a["perf_included_amt"] > 0][:2]
    records = []
    for seq, (a, share) in enumerate(zip(bought, (100, 30)), start=1):
        amount = -(a["approved_amt"] * share // 100)
        records.append(dict(a, tran_id=f"KR{year % 100:02d}{month:02d}{seq:04d}",
                            merchant_name=a["merchant_name"] + (" 취소" if share == 100
                                                                else " 부분환불"),
                            approved_amt=amount, perf_included_amt=amount,
                            approved_dtime=a["approved_dtime"][:8] + "235900"))
    return records


CARDS = [("SS_00554_00", samsung), ("HN_00396_00", hana), ("KB_00102_00", bev),
         ("KB_00182_00", gaon)]


def document(card_id, build):
    rng = random.Random(f"quendra-{card_id}")
    perf_list, benf_list = [], []
    for index, (year, month) in enumerate(MONTHS):
        perfs, benefits = build(rng, year, month, index)
        benf_list += benefits
        if card_id == "KB_00182_00" and (year, month) == (CURRENT_YEAR, 4):
            continue  # the benefits are reported, the performance is not yet
        perf_list.append({"perf_yyyymm": f"{year}{month:02d}", "perf_calc_result_list": perfs})
    perf_list.reverse()
    return {
        "task_id": f"sample-my-card-{card_id}",
        "req_id": "",
        "result_code": "0000",
        "error_code": "",
        "exception": "",
        "result": {
            "qd_card_id": card_id,
            "perf_result": {"monthly_perf_calc_result_list": perf_list},
            "benf_result": {"monthly_benf_calc_result_list": benf_list},
        },
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "my-cards")
    os.makedirs(out, exist_ok=True)
    for card_id, build in CARDS:
        with open(os.path.join(out, f"{card_id}.json"), "w", encoding="utf-8") as f:
            # Compact, like a real response: whitespace alone would be a third of it.
            json.dump(document(card_id, build), f, ensure_ascii=False, separators=(",", ":"))
            f.write("\n")


if __name__ == "__main__":
    main()
