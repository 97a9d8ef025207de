#!/usr/bin/env python3
"""Writes the eight string tables assets/strings/tc_<code>_str.xml from the rows below.

Each row: key, then the text in eng, fr, de, es, ru, zh, ja, ko. Values are plain text: the
string service shows an entry's raw XML content, so '&' and '<' are refused here; a line break
("\n") is written as the character reference &#10;. The rows are the source of the tables: edit
them here, never the tables by hand.
Run from anywhere: python3 tools/string_tables.py
Check that the committed tables are what the rows give (a CTest test does): --check
"""
import argparse
import difflib
import os
import sys

LANGUAGES = ["eng", "fr", "de", "es", "ru", "zh", "ja", "ko"]
NB = "\u00a0"  # French puts a no-break space before ! and ?

ROWS = [
    # Start screen and play
    ("TAP_TO_PLAY", "TAP TO PLAY", "TOUCHE POUR JOUER", "TIPPEN ZUM SPIELEN", "TOCA PARA JUGAR", "НАЖМИ, ЧТОБЫ ИГРАТЬ", "点击开始", "タップしてプレイ", "탭하여 플레이"),
    ("TAP_HOLD_STEER", "HOLD AND DRAG TO STEER", "TOUCHE ET GLISSE POUR DIRIGER", "HALTEN UND ZIEHEN ZUM STEUERN", "MANTÉN Y DESLIZA PARA GUIAR", "ЗАЖМИ И ВЕДИ, ЧТОБЫ РУЛИТЬ", "按住拖动来操控", "長押しでドラッグして操作", "길게 눌러 드래그로 조종"),
    ("DRAG_TO_TILT", "DRAG TO TILT", "GLISSE POUR INCLINER", "ZIEHEN ZUM KIPPEN", "DESLIZA PARA INCLINAR", "ВЕДИ, ЧТОБЫ НАКЛОНИТЬ", "拖动来倾斜", "ドラッグで傾ける", "드래그해서 기울이기"),
    ("PLAY", "PLAY", "JOUER", "SPIELEN", "JUGAR", "ИГРАТЬ", "开始", "プレイ", "플레이"),
    ("LEVEL_NUMBER", "Level {number}", "Niveau {number}", "Level {number}", "Nivel {number}", "Уровень {number}", "第{number}关", "レベル{number}", "레벨 {number}"),
    ("LVL_NUMBER", "LVL {number}", "NIV. {number}", "LVL {number}", "NV. {number}", "УР. {number}", "第{number}关", "Lv.{number}", "Lv.{number}"),
    ("GATE_VALUE", "{number}x", "{number}x", "{number}x", "{number}x", "{number}x", "{number}x", "{number}x", "{number}x"),
    ("EXTRA_BALL", "EXTRA BALL!", f"BALLE BONUS{NB}!", "EXTRABALL!", "¡BOLA EXTRA!", "ДОП. ШАР!", "额外一球！", "ボール追加！", "추가 공!"),
    ("EXTRA_BALL_SIGN", "EXTRA BALL", "BALLE BONUS", "EXTRABALL", "BOLA EXTRA", "ДОП. ШАР", "额外一球", "ボール追加", "추가 공"),
    ("LEVEL_BONUS", "LEVEL BONUS", "BONUS DE NIVEAU", "LEVELBONUS", "BONO DE NIVEL", "БОНУС УРОВНЯ", "关卡奖励", "レベルボーナス", "레벨 보너스"),
    ("SKIP_LEVEL", "SKIP LEVEL", "PASSER LE NIVEAU", "LEVEL ÜBERSPRINGEN", "SALTAR NIVEL", "ПРОПУСТИТЬ", "跳过关卡", "レベルをスキップ", "레벨 건너뛰기"),
    ("LOADING", "LOADING...", "CHARGEMENT...", "LÄDT...", "CARGANDO...", "ЗАГРУЗКА...", "加载中...", "読み込み中...", "로딩 중..."),
    # Praise words
    ("NICE", "NICE!", f"BIEN JOUÉ{NB}!", "SCHÖN!", "¡BIEN HECHO!", "КЛАСС!", "漂亮！", "ナイス！", "나이스!"),
    ("COOL", "COOL!", f"COOL{NB}!", "COOL!", "¡GUAY!", "КРУТО!", "酷！", "クール！", "멋져!"),
    ("WOW", "WOW!", f"WAOUH{NB}!", "WOW!", "¡GUAU!", "ВАУ!", "哇！", "ワオ！", "와우!"),
    ("GREAT", "GREAT!", f"GÉNIAL{NB}!", "KLASSE!", "¡GENIAL!", "ОТЛИЧНО!", "太棒了！", "グレート！", "훌륭해!"),
    ("YAY", "YAY!", f"YOUPI{NB}!", "JUHU!", "¡YUJU!", "УРА!", "耶！", "やったね！", "야호!"),
    ("AMAZING", "AMAZING!", f"INCROYABLE{NB}!", "UNGLAUBLICH!", "¡INCREÍBLE!", "ПОТРЯСАЮЩЕ!", "不可思议！", "すごい！", "놀라워!"),
    # Level-complete screen
    ("LEVEL", "LEVEL", "NIVEAU", "LEVEL", "NIVEL", "УРОВЕНЬ", "关卡", "レベル", "레벨"),
    ("COMPLETE", "COMPLETE", "TERMINÉ", "GESCHAFFT", "COMPLETADO", "ПРОЙДЕН", "完成", "クリア", "클리어"),
    ("BOSS", "BOSS", "BOSS", "BOSS", "JEFE", "БОСС", "首领", "ボス", "보스"),
    ("DEFEATED", "DEFEATED", "VAINCU", "BESIEGT", "DERROTADO", "ПОВЕРЖЕН", "已击败", "撃破", "격파"),
    ("NEXT", "NEXT", "SUIVANT", "WEITER", "SIGUIENTE", "ДАЛЕЕ", "下一关", "次へ", "다음"),
    # The HUD's sign that a boss level comes next. NEXT above is the button that moves on; its
    # English is the same, so the sign is keyed in code (an English match takes the first row)
    ("NEXT_UP", "NEXT", "SUIVANT", "NÄCHSTES", "SIGUIENTE", "ДАЛЕЕ", "下一关", "次へ", "다음"),
    ("NEXT_GIFT", "NEXT GIFT", "PROCHAIN CADEAU", "NÄCHSTES GESCHENK", "PRÓXIMO REGALO", "СЛЕДУЮЩИЙ ПОДАРОК", "下一个礼物", "次のプレゼント", "다음 선물"),
    ("TRIPLE_COINS", "x3 COINS", "PIÈCES x3", "MÜNZEN x3", "MONEDAS x3", "МОНЕТЫ x3", "金币x3", "コイン3倍", "코인 3배"),
    ("OPEN_CHESTS", "OPEN CHESTS", "OUVRIR LES COFFRES", "TRUHEN ÖFFNEN", "ABRIR COFRES", "ОТКРЫТЬ СУНДУКИ", "打开宝箱", "宝箱を開ける", "상자 열기"),
    # Chest room
    ("CHEST_ROOM", "CHEST ROOM", "SALLE DES COFFRES", "SCHATZKAMMER", "SALA DE COFRES", "КОМНАТА СУНДУКОВ", "宝箱室", "宝箱ルーム", "보물 상자 방"),
    ("PICK_A_CHEST", "PICK A CHEST!", f"CHOISIS UN COFFRE{NB}!", "WÄHLE EINE TRUHE!", "¡ELIGE UN COFRE!", "ВЫБЕРИ СУНДУК!", "选一个宝箱！", "宝箱を選んでね！", "상자를 고르세요!"),
    ("BEST_PRIZE", "BEST PRIZE", "GROS LOT", "HAUPTPREIS", "PREMIO MAYOR", "ГЛАВНЫЙ ПРИЗ", "大奖", "大当たり", "최고 상품"),
    ("MORE_KEYS", "+3 KEYS", "+3 CLÉS", "+3 SCHLÜSSEL", "+3 LLAVES", "+3 КЛЮЧА", "+3把钥匙", "鍵+3", "열쇠 +3"),
    ("KEYS", "KEYS", "CLÉS", "SCHLÜSSEL", "LLAVES", "КЛЮЧИ", "钥匙", "鍵", "열쇠"),
    ("NO_THANKS", "NO THANKS", "NON MERCI", "NEIN DANKE", "NO, GRACIAS", "НЕТ, СПАСИБО", "不用了", "けっこうです", "괜찮아요"),
    ("CONTINUE", "CONTINUE", "CONTINUER", "WEITER", "CONTINUAR", "ПРОДОЛЖИТЬ", "继续", "続ける", "계속"),
    # Present popup
    ("GIFT_TITLE", "A GIFT FOR YOU!", f"UN CADEAU POUR TOI{NB}!", "EIN GESCHENK FÜR DICH!", "¡UN REGALO PARA TI!", "ПОДАРОК ДЛЯ ТЕБЯ!", "送你一份礼物！", "プレゼントだよ！", "선물이 도착했어요!"),
    ("OPEN", "OPEN", "OUVRIR", "ÖFFNEN", "ABRIR", "ОТКРЫТЬ", "打开", "開ける", "열기"),
    ("TRIPLE_IT", "TRIPLE IT", "TRIPLER", "VERDREIFACHEN", "TRIPLICAR", "УТРОИТЬ", "三倍奖励", "3倍にする", "3배 받기"),
    # Offer popups
    ("DOUBLE_GATES", "DOUBLE GATES!", f"PORTES DOUBLÉES{NB}!", "DOPPELTE TORE!", "¡PUERTAS DOBLES!", "ДВОЙНЫЕ ВОРОТА!", "倍数门翻倍！", "ゲート2倍！", "게이트 2배!"),
    ("DOUBLE_GATES_MESSAGE", "Double every gate in this level!", f"Double chaque porte de ce niveau{NB}!", "Verdopple alle Tore in diesem Level!", "¡Duplica todas las puertas de este nivel!", "Удвой все ворота на этом уровне!", "本关所有倍数门翻倍！", "このレベルの全ゲートが2倍！", "이번 레벨의 모든 게이트 2배!"),
    ("DOUBLE_IT", "DOUBLE IT", "DOUBLER", "VERDOPPELN", "DUPLICAR", "УДВОИТЬ", "翻倍", "2倍にする", "2배 받기"),
    ("REMOVE_ADS", "REMOVE ADS", "SUPPRIMER LES PUBS", "WERBUNG ENTFERNEN", "QUITAR ANUNCIOS", "УБРАТЬ РЕКЛАМУ", "移除广告", "広告を削除", "광고 제거"),
    ("SPECIAL_OFFER", "SPECIAL OFFER!", f"OFFRE SPÉCIALE{NB}!", "SONDERANGEBOT!", "¡OFERTA ESPECIAL!", "СПЕЦПРЕДЛОЖЕНИЕ!", "特别优惠！", "特別オファー！", "특별 할인!"),
    ("REMOVE_ADS_MESSAGE", "No more ads between levels!", f"Plus de pubs entre les niveaux{NB}!", "Keine Werbung mehr zwischen den Levels!", "¡Sin anuncios entre niveles!", "Никакой рекламы между уровнями!", "关卡之间不再有广告！", "レベル間の広告がなくなります！", "레벨 사이에 광고가 사라져요!"),
    ("BUY", "BUY", "ACHETER", "KAUFEN", "COMPRAR", "КУПИТЬ", "购买", "購入", "구매"),
    ("NEW_BALL", "NEW BALL!", f"NOUVELLE BALLE{NB}!", "NEUER BALL!", "¡BOLA NUEVA!", "НОВЫЙ ШАР!", "新球到手！", "新しいボール！", "새로운 공!"),
    ("SPECIAL_BALL", "SPECIAL BALL", "BALLE SPÉCIALE", "SPEZIALBALL", "BOLA ESPECIAL", "ОСОБЫЙ ШАР", "特别球", "スペシャルボール", "스페셜 공"),
    ("OUT_OF_BALLS", "OUT OF BALLS!", f"PLUS DE BALLES{NB}!", "KEINE BÄLLE MEHR!", "¡SIN BOLAS!", "ШАРЫ КОНЧИЛИСЬ!", "球用完了！", "ボールがなくなった！", "공이 다 떨어졌어요!"),
    ("ANOTHER_BALL", "+1 BALL", "+1 BALLE", "+1 BALL", "+1 BOLA", "+1 ШАР", "再来一球", "ボール+1", "공 +1"),
    ("RETRY", "RETRY", "REJOUER", "NOCHMAL", "REINTENTAR", "ЕЩЁ РАЗ", "重试", "リトライ", "다시 하기"),
    ("NOT_ENOUGH_GOLD", "NOT ENOUGH GOLD", "PAS ASSEZ D'OR", "NICHT GENUG GOLD", "ORO INSUFICIENTE", "МАЛО ЗОЛОТА", "金币不足", "ゴールドが足りません", "골드가 부족해요"),
    ("FREE_GOLD", "FREE GOLD", "OR GRATUIT", "GRATIS-GOLD", "ORO GRATIS", "ЗОЛОТО БЕСПЛАТНО", "免费金币", "無料ゴールド", "무료 골드"),
    ("WATCH_AD", "WATCH AD", "VOIR UNE PUB", "WERBUNG ANSEHEN", "VER ANUNCIO", "СМОТРЕТЬ РЕКЛАМУ", "看广告", "広告を見る", "광고 보기"),
    ("CLOSE", "CLOSE", "FERMER", "SCHLIESSEN", "CERRAR", "ЗАКРЫТЬ", "关闭", "閉じる", "닫기"),
    ("GOLD", "GOLD", "OR", "GOLD", "ORO", "ЗОЛОТО", "金币", "ゴールド", "골드"),
    # Ball collection screen
    ("COLLECTION", "COLLECTION", "COLLECTION", "SAMMLUNG", "COLECCIÓN", "КОЛЛЕКЦИЯ", "收藏", "コレクション", "컬렉션"),
    ("BASIC", "BASIC", "BASIQUES", "BASIS", "BÁSICAS", "ОБЫЧНЫЕ", "基础", "ベーシック", "기본"),
    ("FANCY", "FANCY", "STYLÉES", "SCHICK", "DE LUJO", "СТИЛЬНЫЕ", "豪华", "ファンシー", "팬시"),
    ("CHESTS", "CHESTS", "COFFRES", "TRUHEN", "COFRES", "СУНДУКИ", "宝箱", "宝箱", "상자"),
    ("UNLOCK_RANDOM", "UNLOCK RANDOM", "DÉBLOQUER AU HASARD", "ZUFÄLLIG FREISCHALTEN", "DESBLOQUEAR AL AZAR", "ОТКРЫТЬ СЛУЧАЙНЫЙ", "随机解锁", "ランダム解放", "랜덤 잠금 해제"),
    ("CHEST_BALLS_HINT", "Win these in the chest room!", f"Gagne-les dans la salle des coffres{NB}!", "Gewinne sie in der Schatzkammer!", "¡Consíguelas en la sala de cofres!", "Выигрывай их в комнате сундуков!", "在宝箱室赢取！", "宝箱ルームでゲット！", "보물 상자 방에서 얻으세요!"),
    ("BACK", "BACK", "RETOUR", "ZURÜCK", "ATRÁS", "НАЗАД", "返回", "戻る", "뒤로"),
    # Overlay and settings
    ("SETTINGS", "SETTINGS", "PARAMÈTRES", "EINSTELLUNGEN", "AJUSTES", "НАСТРОЙКИ", "设置", "設定", "설정"),
    ("SOUND", "Sound", "SON", "TON", "SONIDO", "ЗВУК", "音效", "サウンド", "사운드"),
    ("VIBRATION", "Vibration", "VIBRATION", "VIBRATION", "VIBRACIÓN", "ВИБРАЦИЯ", "振动", "バイブ", "진동"),
    ("RESTORE_PURCHASES", "Restore purchases", "RESTAURER LES ACHATS", "KÄUFE WIEDERHERSTELLEN", "RESTAURAR COMPRAS", "ВОССТАНОВИТЬ ПОКУПКИ", "恢复购买", "購入を復元", "구매 복원"),
    ("PRIVACY_CHOICES", "Privacy choices", "Choix de confidentialité", "Datenschutz-Optionen", "Opciones de privacidad", "Настройки конфиденциальности", "隐私选项", "プライバシーの選択", "개인정보 선택"),
    ("LANGUAGE_NAME", "English", "Français", "Deutsch", "Español", "Русский", "中文", "日本語", "한국어"),
    ("PRIVACY", "PRIVACY", "CONFIDENTIALITÉ", "DATENSCHUTZ", "PRIVACIDAD", "КОНФИДЕНЦИАЛЬНОСТЬ", "隐私", "プライバシー", "개인정보"),
    ("PROCESSING", "Processing...", "Traitement...", "Wird bearbeitet...", "Procesando...", "Обработка...", "处理中...", "処理中...", "처리 중..."),
    # Screens' own captions
    ("NO_THANKS_LINK", "No thanks", "Non merci", "Nein danke", "No, gracias", "Нет, спасибо", "不用了", "けっこうです", "괜찮아요"),
    ("CLOSE_LINK", "Close", "Fermer", "Schließen", "Cerrar", "Закрыть", "关闭", "閉じる", "닫기"),
    ("FREE", "FREE", "GRATUIT", "GRATIS", "GRATIS", "БЕСПЛАТНО", "免费", "無料", "무료"),
    ("WHATS_INSIDE", "What's inside?", f"Qu'y a-t-il dedans{NB}?", "Was ist drin?", "¿Qué hay dentro?", "Что внутри?", "里面有什么？", "中身は何？", "안에 뭐가 있을까?"),
    ("WIN_A_BALL", "WIN A BALL", "GAGNE UNE BALLE", "GEWINNE EINEN BALL", "GANA UNA BOLA", "ВЫИГРАЙ ШАР", "赢取一颗球", "ボールをゲット", "공 받기"),
    ("TRIPLE_COINS_BTN", "TRIPLE COINS", "PIÈCES x3", "MÜNZEN x3", "MONEDAS x3", "МОНЕТЫ x3", "金币x3", "コイン3倍", "코인 3배"),
    ("SPECIAL_OFFER_TITLE", "SPECIAL OFFER", "OFFRE SPÉCIALE", "SONDERANGEBOT", "OFERTA ESPECIAL", "СПЕЦПРЕДЛОЖЕНИЕ", "特别优惠", "特別オファー", "특별 할인"),
    ("SKIP", "SKIP", "PASSER", "WEITER", "SALTAR", "ПРОПУСК", "跳过", "スキップ", "건너뛰기"),
    ("RANDOM_BALL", "RANDOM BALL", "BALLE AU HASARD", "ZUFALLSBALL", "BOLA AL AZAR", "СЛУЧАЙНЫЙ ШАР", "随机球", "ランダムボール", "랜덤 공"),
    ("PLEASE_WAIT", "PLEASE WAIT", "PATIENTEZ", "BITTE WARTEN", "ESPERA", "ПОДОЖДИТЕ", "请稍候", "お待ちください", "잠시만요"),
    ("OPEN_IT", "OPEN IT", "OUVRE-LE", "ÖFFNEN", "ÁBRELO", "ОТКРЫТЬ", "打开", "開ける", "열기"),
    ("ONE_MORE_BALL", "ONE MORE BALL", "UNE BALLE DE PLUS", "NOCH EIN BALL", "UNA BOLA MÁS", "ЕЩЁ ОДИН ШАР", "再来一球", "もう1球", "공 하나 더"),
    ("NEED_MORE_GOLD", "NEED MORE GOLD", "IL FAUT PLUS D'OR", "MEHR GOLD NÖTIG", "FALTA ORO", "НУЖНО БОЛЬШЕ ЗОЛОТА", "金币不足", "ゴールドが足りない", "골드가 부족해요"),
    ("KEEP_GOING", "Keep going with one more ball?", f"Continuer avec une balle de plus{NB}?", "Mit einem Ball mehr weiterspielen?", "¿Sigues con una bola más?", "Продолжить с ещё одним шаром?", "再来一球继续吗？", "もう1球で続ける？", "공 하나 더 받고 계속할까요?"),
    ("GET_GOLD", "GET GOLD", "OBTENIR DE L'OR", "GOLD HOLEN", "CONSEGUIR ORO", "ПОЛУЧИТЬ ЗОЛОТО", "获取金币", "ゴールド入手", "골드 받기"),
    ("FANCY_BALL", "FANCY BALL", "BALLE CHIC", "SCHICKER BALL", "BOLA ELEGANTE", "ОСОБЫЙ ШАР", "炫彩球", "おしゃれボール", "멋진 공"),
    ("BASIC_BALL", "BASIC BALL", "BALLE BASIQUE", "BASISBALL", "BOLA BÁSICA", "ОБЫЧНЫЙ ШАР", "基础球", "ベーシックボール", "기본 공"),
    ("CHEST_BALL", "CHEST BALL", "BALLE DE COFFRE", "TRUHENBALL", "BOLA DE COFRE", "ШАР ИЗ СУНДУКА", "宝箱球", "宝箱ボール", "상자 공"),
    ("BONUS_BALL", "BONUS BALL", "BALLE BONUS", "BONUSBALL", "BOLA EXTRA", "БОНУСНЫЙ ШАР", "奖励球", "ボーナスボール", "보너스 공"),
    ("DOUBLE_GATES_BODY", "Every gate counts twice this level!", f"Chaque porte compte double dans ce niveau{NB}!", "Jedes Tor zählt in diesem Level doppelt!", "¡Cada puerta cuenta doble en este nivel!", "Каждые ворота на этом уровне считаются дважды!", "本关每个倍数门都算两次！", "このレベルは全ゲートが2倍！", "이번 레벨은 모든 게이트가 2배!"),
    ("DOUBLE_GATES_TITLE", "DOUBLE GATES", "PORTES DOUBLÉES", "DOPPELTE TORE", "PUERTAS DOBLES", "ДВОЙНЫЕ ВОРОТА", "倍数门翻倍", "ゲート2倍", "게이트 2배"),
    ("CHEST_ROOM_HINT", "Collect 3 keys to open the chest room", "Récolte 3 clés pour ouvrir la salle des coffres", "Sammle 3 Schlüssel für die Schatzkammer", "Reúne 3 llaves para abrir la sala de cofres", "Собери 3 ключа, чтобы открыть сундуки", "集齐3把钥匙开启宝箱室", "鍵を3つ集めて宝箱ルームへ", "열쇠 3개를 모아 보물 상자 방을 여세요"),
    ("BUY_NOW", "BUY NOW", "ACHETER", "JETZT KAUFEN", "COMPRAR", "КУПИТЬ", "立即购买", "今すぐ購入", "지금 구매"),
    ("BOSS_LEVEL", "BOSS LEVEL", "NIVEAU BOSS", "BOSS-LEVEL", "NIVEL JEFE", "УРОВЕНЬ БОССА", "首领关", "ボスレベル", "보스 레벨"),
    ("BALLS", "BALLS", "BALLES", "BÄLLE", "BOLAS", "ШАРЫ", "球", "ボール", "공"),
    ("A_PRESENT", "A PRESENT!", f"UN CADEAU{NB}!", "EIN GESCHENK!", "¡UN REGALO!", "ПОДАРОК!", "一份礼物！", "プレゼント！", "선물!"),
    # Rating prompt
    ("RATE_TITLE", "Do you like Plinkra?", f"Tu aimes Plinkra{NB}?", "Gefällt dir Plinkra?", "¿Te gusta Plinkra?", "Тебе нравится Plinkra?", "喜欢Plinkra吗？", "Plinkraは楽しい？", "Plinkra 재미있나요?"),
    ("RATE_MESSAGE", "Help rate us!", f"Aide-nous en nous notant{NB}!", "Hilf uns mit einer Bewertung!", "¡Ayúdanos con tu valoración!", "Помоги нам: оцени игру!", "给我们评个分吧！", "評価で応援してね！", "평가로 응원해 주세요!"),
    ("RATE", "Rate", "Noter", "Bewerten", "Valorar", "Оценить", "评分", "評価する", "평가하기"),
    ("LATER", "Later", "Plus tard", "Später", "Más tarde", "Позже", "以后再说", "あとで", "나중에"),
    # Consent screens
    ("CONSENT_WELCOME_TITLE", "Welcome to Plinkra!", "Bienvenue dans Plinkra !", "Willkommen bei Plinkra!", "¡Bienvenido a Plinkra!", "Добро пожаловать в Plinkra!", "欢迎来到 Plinkra！", "Plinkraへようこそ！", "Plinkra에 오신 것을 환영합니다!"),
    # Paragraphs are set apart by blank lines; the layout wraps the lines (CJK included).
    ("CONSENT_WELCOME_MESSAGE",
     "Plinkra is free to play because it shows ads.\n\n"
     "To keep it running we use some data from your device: to show you ads and to see how the game is played, so we can make it better.\n\n"
     "You can change your choices at any time in Settings.",
     "Plinkra est gratuit grâce aux publicités.\n\n"
     "Pour le faire vivre, nous utilisons certaines données de votre appareil : pour vous montrer des publicités et voir comment le jeu est joué, afin de l'améliorer.\n\n"
     "Vous pouvez modifier vos choix à tout moment dans les Paramètres.",
     "Plinkra ist kostenlos, weil es Werbung zeigt.\n\n"
     "Damit das so bleibt, nutzen wir einige Daten deines Geräts: um dir Werbung zu zeigen und zu sehen, wie das Spiel gespielt wird, damit wir es verbessern können.\n\n"
     "Du kannst deine Auswahl jederzeit in den Einstellungen ändern.",
     "Plinkra es gratis porque muestra anuncios.\n\n"
     "Para mantenerlo usamos algunos datos de tu dispositivo: para mostrarte anuncios y ver cómo se juega, y así mejorarlo.\n\n"
     "Puedes cambiar tus opciones cuando quieras en Ajustes.",
     "Plinkra бесплатна, потому что в ней есть реклама.\n\n"
     "Чтобы игра продолжала работать, мы используем некоторые данные вашего устройства: чтобы показывать рекламу и видеть, как в игру играют, и делать её лучше.\n\n"
     "Вы можете изменить свой выбор в любое время в настройках.",
     "Plinkra 因展示广告而免费。\n\n"
     "为了维持运营，我们会使用您设备上的部分数据：用于向您展示广告，并了解游戏的玩法，以便改进游戏。\n\n"
     "您可以随时在设置中更改您的选择。",
     "Plinkraは広告を表示することで無料で遊べます。\n\n"
     "運営を続けるため、お使いの端末のデータの一部を使用します。広告の表示と、ゲームの遊ばれ方を知ってより良くするためです。\n\n"
     "選択内容は設定からいつでも変更できます。",
     "Plinkra는 광고를 보여 주기 때문에 무료로 즐길 수 있습니다.\n\n"
     "게임을 계속 운영하기 위해 기기의 일부 데이터를 사용합니다. 광고를 보여 드리고 게임이 어떻게 플레이되는지 파악해 더 좋게 만들기 위해서입니다.\n\n"
     "선택 사항은 언제든지 설정에서 바꿀 수 있습니다."),
    ("CONSENT_ACCEPT", "Accept and Play", "Accepter et jouer", "Akzeptieren und spielen", "Aceptar y jugar", "Принять и играть", "接受并开始游戏", "同意してプレイ", "동의하고 플레이"),
    ("CONSENT_MORE_INFO", "More information", "Plus d'informations", "Weitere Informationen", "Más información", "Подробнее", "了解更多", "詳しく見る", "자세히 보기"),
    ("CONSENT_INFO_TITLE", "Your privacy", "Votre vie privée", "Deine Privatsphäre", "Tu privacidad", "Ваша конфиденциальность", "您的隐私", "プライバシーについて", "개인정보 보호"),
    ("CONSENT_INFO_MESSAGE",
     "We and our partners collect an identifier of your device and how you play: the levels you reach, how long you play and the ads you see.\n\n"
     "We use it to find out what works in the game. Our ad partners use it to choose the ads you see and to pay for them.\n\n"
     "Our privacy policy explains what is collected, who receives it and how to have it deleted.",
     f"Nos partenaires et nous collectons un identifiant de votre appareil et votre façon de jouer{NB}: les niveaux atteints, votre temps de jeu et les publicités vues.\n\n"
     "Nous nous en servons pour savoir ce qui fonctionne dans le jeu. Nos partenaires publicitaires s'en servent pour choisir les publicités que vous voyez et pour les payer.\n\n"
     "Notre politique de confidentialité explique ce qui est collecté, qui le reçoit et comment le faire supprimer.",
     "Wir und unsere Partner erfassen eine Kennung deines Geräts und wie du spielst: die Level, die du erreichst, wie lange du spielst und welche Werbung du siehst.\n\n"
     "So finden wir heraus, was im Spiel funktioniert. Unsere Werbepartner nutzen sie, um die Werbung für dich auszuwählen und dafür zu bezahlen.\n\n"
     "Unsere Datenschutzerklärung erklärt, was erfasst wird, wer es erhält und wie du es löschen lassen kannst.",
     "Nosotros y nuestros socios recopilamos un identificador de tu dispositivo y cómo juegas: los niveles que alcanzas, cuánto tiempo juegas y los anuncios que ves.\n\n"
     "Lo usamos para saber qué funciona en el juego. Nuestros socios publicitarios lo usan para elegir los anuncios que ves y para pagarlos.\n\n"
     "Nuestra política de privacidad explica qué se recopila, quién lo recibe y cómo pedir que se borre.",
     "Мы и наши партнёры собираем идентификатор вашего устройства и сведения о том, как вы играете: какие уровни проходите, сколько играете и какую рекламу видите.\n\n"
     "Так мы узнаём, что в игре работает. Наши рекламные партнёры используют эти данные, чтобы подбирать для вас рекламу и платить за неё.\n\n"
     "В нашей политике конфиденциальности сказано, что собирается, кто это получает и как это удалить.",
     "我们和合作伙伴会收集您设备的标识符以及您的游戏方式：您达到的关卡、游戏时长和您看到的广告。\n\n"
     "我们借此了解游戏中哪些内容受欢迎。我们的广告合作伙伴借此为您挑选广告并为其付费。\n\n"
     "我们的隐私政策说明了收集哪些数据、谁会收到这些数据以及如何删除它们。",
     "当社とパートナーは、お使いの端末の識別子と、到達したレベル、プレイ時間、表示された広告といった遊び方の情報を収集します。\n\n"
     "これはゲームのどこがうまくいっているかを知るために使います。広告パートナーは、表示する広告を選び、その料金を支払うために使います。\n\n"
     "何が収集され、誰が受け取り、どう削除を依頼できるかは、プライバシーポリシーで説明しています。",
     "당사와 파트너는 기기 식별자와 플레이 방식, 즉 도달한 레벨, 플레이 시간, 본 광고에 관한 정보를 수집합니다.\n\n"
     "이 정보로 게임에서 무엇이 잘 되는지 알아봅니다. 광고 파트너는 이 정보로 보여 드릴 광고를 고르고 그 비용을 지불합니다.\n\n"
     "무엇을 수집하고 누가 받으며 어떻게 삭제를 요청할 수 있는지는 개인정보 처리방침에서 설명합니다."),
    ("CONSENT_PRIVACY_LINK", "Read our privacy policy here", "Lisez notre politique de confidentialité ici", "Hier geht's zu unserer Datenschutzerklärung", "Lee aquí nuestra política de privacidad", "Политика конфиденциальности здесь", "点此查看隐私政策", "プライバシーポリシーはこちら", "개인정보 처리방침 보기"),
    ("CONSENT_OPTIONS", "Options", "Options", "Optionen", "Opciones", "Параметры", "选项", "オプション", "옵션"),
    ("CONSENT_BACK", "Back", "Retour", "Zurück", "Atrás", "Назад", "返回", "戻る", "뒤로"),
    ("CONSENT_OPTIONS_TITLE", "Privacy options", "Options de confidentialité", "Datenschutzoptionen", "Opciones de privacidad", "Параметры конфиденциальности", "隐私选项", "プライバシー設定", "개인정보 설정"),
    ("CONSENT_OPTIONS_MESSAGE", "Switch off what you don't want. You can come back here from Settings at any time.",
     "Désactivez ce que vous ne voulez pas. Vous pouvez revenir ici à tout moment depuis les Paramètres.",
     "Schalte aus, was du nicht möchtest. Über die Einstellungen kommst du jederzeit hierher zurück.",
     "Desactiva lo que no quieras. Puedes volver aquí cuando quieras desde Ajustes.",
     "Отключите то, что вам не нужно. Вернуться сюда можно в любое время через настройки.",
     "关闭您不需要的选项。您可以随时从设置回到这里。",
     "不要な項目はオフにしてください。設定からいつでもここに戻れます。",
     "원하지 않는 항목은 끄세요. 언제든지 설정에서 여기로 돌아올 수 있습니다."),
    ("CONSENT_ANALYTICS", "Share gameplay analytics", "Partager les statistiques de jeu", "Spielstatistiken teilen", "Compartir estadísticas de juego", "Делиться игровой статистикой", "分享游戏数据", "プレイデータを共有", "플레이 분석 데이터 공유"),
    ("CONSENT_PERSONALISED_ON", "See ads tailored by your interests", "Voir des pubs adaptées à vos centres d'intérêt", "Werbung passend zu deinen Interessen sehen", "Ver anuncios según tus intereses", "Показывать рекламу по моим интересам", "显示符合您兴趣的广告", "興味に合わせた広告を表示", "관심사에 맞춘 광고 보기"),
    ("CONSENT_PERSONALISED_OFF", "Don't see ads personalised by your interests", "Ne pas voir de pubs personnalisées", "Keine personalisierte Werbung sehen", "No ver anuncios personalizados", "Не показывать персональную рекламу", "不显示个性化广告", "パーソナライズ広告を表示しない", "맞춤형 광고 보지 않기"),
    ("CONSENT_SAVE", "Save and Play", "Enregistrer et jouer", "Speichern und spielen", "Guardar y jugar", "Сохранить и играть", "保存并开始", "保存してプレイ", "저장하고 플레이"),
    ("CONSENT_WARNING_TITLE", "Are you sure?", f"Êtes-vous sûr{NB}?", "Bist du sicher?", "¿Seguro?", "Вы уверены?", "确定吗？", "本当にいいですか？", "정말인가요?"),
    ("CONSENT_WARNING_MESSAGE",
     "Without knowing how the game is played, we can't tell which levels are too hard or where something goes wrong, so we can't fix them for you.\n\n"
     "With this switched off, no statistics about your play are sent.",
     "Sans savoir comment le jeu est joué, nous ne pouvons pas voir quels niveaux sont trop difficiles ni où quelque chose ne va pas, et nous ne pouvons donc pas les corriger pour vous.\n\n"
     "Si vous désactivez cette option, aucune statistique sur votre jeu n'est envoyée.",
     "Ohne zu wissen, wie das Spiel gespielt wird, können wir nicht erkennen, welche Level zu schwer sind oder wo etwas schiefläuft, und es deshalb nicht für dich beheben.\n\n"
     "Ist dies ausgeschaltet, werden keine Statistiken über dein Spiel gesendet.",
     "Sin saber cómo se juega, no podemos ver qué niveles son demasiado difíciles ni dónde algo falla, así que no podemos arreglarlos para ti.\n\n"
     "Si lo desactivas, no se envía ninguna estadística sobre tu juego.",
     "Не зная, как играют в игру, мы не поймём, какие уровни слишком сложные и где что-то идёт не так, и не сможем это исправить.\n\n"
     "Если это отключено, статистика о вашей игре не отправляется.",
     "如果不了解游戏的玩法，我们就无法知道哪些关卡太难、哪里出了问题，也就无法为您修复。\n\n"
     "关闭此项后，不会发送任何关于您游戏情况的统计数据。",
     "ゲームの遊ばれ方がわからないと、どのレベルが難しすぎるのか、どこに問題があるのかがわからず、修正できません。\n\n"
     "これをオフにすると、プレイに関する統計は一切送信されません。",
     "게임이 어떻게 플레이되는지 모르면 어떤 레벨이 너무 어려운지, 어디에 문제가 있는지 알 수 없어 고칠 수 없습니다.\n\n"
     "이 항목을 끄면 플레이에 관한 통계가 전송되지 않습니다."),
    ("CONSENT_LET_ME_FIX", "Let me fix it", "Je modifie", "Ändern", "Cambiarlo", "Изменить", "我要修改", "設定を直す", "다시 설정하기"),
    ("CONSENT_UNDERSTAND", "I understand", "J'ai compris", "Verstanden", "Entendido", "Понятно", "我知道了", "了解しました", "알겠어요"),
]


def table(column):
    lines = [f'<strings language="{LANGUAGES[column]}">']
    for row in ROWS:
        key, value = row[0], row[1 + column]
        if "&" in value or "<" in value:
            sys.exit(f"{key} ({LANGUAGES[column]}): '&' and '<' would show escaped on screen")
        value = value.replace("\n", "&#10;")  # the one character reference the string service reads
        lines.append(f"   <string><key>^{key}</key><value>{value}</value></string>")
    lines.append("</strings>")
    return "\n".join(lines) + "\n"


def check_rows():
    keys = [row[0] for row in ROWS]
    if len(set(keys)) != len(keys):
        sys.exit("a key is listed twice")
    for row in ROWS:
        if len(row) != 1 + len(LANGUAGES):
            sys.exit(f"{row[0]}: expected {len(LANGUAGES)} texts")


def main(argv):
    parser = argparse.ArgumentParser(description="Writes (or checks) the eight string tables.")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a committed table differs from what would be written")
    parser.add_argument("--folder", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "strings"),
                        help="the tables' folder (default: assets/strings of this checkout)")
    args = parser.parse_args(argv)
    args.folder = os.path.normpath(args.folder)
    check_rows()
    stale = []
    if not args.check:
        os.makedirs(args.folder, exist_ok=True)
    for column, code in enumerate(LANGUAGES):
        path = os.path.join(args.folder, f"tc_{code}_str.xml")
        wanted = table(column)
        if not args.check:
            with open(path, "w", encoding="utf-8", newline="\n") as out:
                out.write(wanted)
            continue
        try:
            with open(path, encoding="utf-8", newline="") as f:
                found = f.read()
        except OSError as e:
            stale.append(path)
            print(f"{path}: {e.strerror}", file=sys.stderr)
            continue
        if found != wanted:
            stale.append(path)
            sys.stderr.writelines(difflib.unified_diff(found.splitlines(True), wanted.splitlines(True),
                                                       path + " (committed)", path + " (generated)"))
    if stale:
        print(f"{len(stale)} string table(s) differ from tools/string_tables.py: edit the rows there, "
              "then run it to rewrite the tables", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
