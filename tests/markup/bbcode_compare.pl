#!/usr/bin/perl
# Parses the cases that the generator given as the argument writes (memo
# texts of sheets and duel reports, each with the number of faults the
# project's markup parser found in it) again with Parse::BBCode, Debian's
# libparse-bbcode-perl, the forum's tags declared, and checks:
#   - whatever Parse::BBCode finds broken, the project finds faults in;
#   - the cases of clean values are whole for both.
# Parse::BBCode finds a text broken when it reports an error (tags closed
# in the wrong order), or when it leaves a tag of the forum as text: a tag
# not closed, a closing tag of nothing, a link in a link, a value or
# attribute the forum does not take, an address it does not link.
# Prints the count of each verdict; exits 1 on the first case that breaks a
# check, showing it.
use strict;
use warnings;
use Parse::BBCode;

my $generator = shift or die "usage: $0 GENERATOR\n";

# The forum's tags and the forms each takes: [name], [name=value] with the
# value up to the first "]" on its line, [name align=… id=…].
my %bare = map { $_ => 1 } qw(b i u s center url quote table tr td th);
my %valued = map { $_ => 1 } qw(color size url quote more priv);
my %attributed = map { $_ => 1 } qw(table tr td th);

sub forum_attributes {
    my ($parser, %args) = @_;
    my $text = $args{text};
    my $name = $args{tag};
    if ($valued{$name} and $$text =~ s/^=([^\]\r\n]*)\]//) {
        my $value = $1;
        return (length($value) ? 1 : 0, [[$value]], "=$value", ']');
    }
    if ($attributed{$name} and $$text =~ s/^((?: +[A-Za-z]+=[^ \[\]\r\n]+)* *)\]//) {
        my $attributes = $1;
        my @pairs;
        for my $pair (split ' ', $attributes) {
            my ($key, $value) = split /=/, $pair, 2;
            $key = lc $key;
            my $known = $key eq 'id' || ($key eq 'align' && $value =~ /^(?:left|center|right)$/i);
            return (0, [['']], $attributes, ']') unless $known;
            push @pairs, [$key, $value];
        }
        return (1, [[''], @pairs], $attributes, ']');
    }
    if ($$text =~ s/^\]//) {
        return ($bare{$name} ? 1 : 0, [['']], '', ']');
    }
    return (0, [['']], '', '');
}

my %tags = map { $_ => '%s' } keys %bare, keys %valued;
$tags{url} = 'url:<a href="%{link}A">%s</a>';
my $parser = Parse::BBCode->new({
    tags => \%tags,
    attribute_parser => \&forum_attributes,
    close_open_tags => 0,
});

my $names = join '|', sort keys %tags;
# A tag of the forum, well formed, as Parse::BBCode would show it as text.
my $left_as_text = qr{
    \[ / (?:$names) \]
  | \[ (?:@{[join '|', sort keys %bare]}) \]
  | \[ (?:@{[join '|', sort keys %valued]}) = [^\]\r\n]+ \]
  | \[ (?:@{[join '|', sort keys %attributed]})
       (?: \x20+ (?: align=(?:left|center|right) | id=[^\x20\[\]\r\n]+ ) )* \x20* \]
}xi;

# Why Parse::BBCode finds the text broken, or undef.
sub broken {
    my ($text) = @_;
    my $tree = $parser->parse($text);
    my $error = $parser->error;
    return 'error: ' . join(', ', sort keys %$error) if $error;
    my @pending = ($tree);
    while (my $tag = pop @pending) {
        for my $piece (@{ $tag->get_content }) {
            if (ref $piece) {
                push @pending, $piece;
            } elsif ($piece =~ /($left_as_text)/) {
                return "left as text: $1";
            }
        }
    }
    return undef;
}

sub shown {
    my ($text) = @_;
    $text =~ s/([^\x20-\x7e])/sprintf('\\x%02x', ord $1)/ge;
    return $text;
}

open(my $cases, '-|', $generator) or die "cannot run $generator: $!\n";
binmode $cases;
my %count;
while (my $header = <$cases>) {
    my ($name, $kind, $faults, $size) = $header =~ /^case (\S+) (clean|mixed) (\d+) (\d+)\n\z/
        or die "bad case header: $header";
    my ($text, $end);
    read($cases, $text, $size) == $size or die "case $name cut short\n";
    read($cases, $end, 1) == 1 && $end eq "\n" or die "case $name not ended\n";
    my $why = broken($text);
    my $problem;
    if (defined $why && $faults == 0) {
        $problem = "Parse::BBCode finds it broken ($why), the fault list is empty";
    } elsif ($kind eq 'clean' && defined $why) {
        $problem = "clean values, but Parse::BBCode finds it broken ($why)";
    } elsif ($kind eq 'clean' && $faults > 0) {
        $problem = "clean values, but the fault list has $faults faults";
    }
    if ($problem) {
        print "case $name: $problem\n", shown($text), "\n";
        exit 1;
    }
    $count{$kind}++;
    $count{"$kind broken for Parse::BBCode"}++ if defined $why;
    $count{"$kind with faults"}++ if $faults > 0;
    $count{"$kind with faults, whole for Parse::BBCode"}++ if $faults > 0 && !defined $why;
}
close $cases or die "$generator failed\n";
die "no cases\n" unless $count{clean} && $count{mixed};
print "$_: $count{$_}\n" for sort keys %count;
